// Preferences on SQLite: a memory copy for reads, one committed statement per change.
#include "engine/Preferences.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/SaveHealth.h"

namespace engine {

namespace {

// TryOpen's result for a database that SQLite reads but that is not ours (outside SQLite's codes).
constexpr int FOREIGN_DATABASE = 0x1000;

// Stored in the type column; the value column holds an INTEGER or TEXT accordingly.
enum class StoredType : int { Int = 0, String = 1 };

using Value = std::variant<int, std::string>;

// The is_transparent tag here and in std::equal_to<> lets find and contains take a string_view
// without building a std::string. The standard guarantees equal hashes for a string and a view of
// the same characters, so lookups match the stored keys.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

// Keeps `values` as the current state and pending_ as the names still to be written. No method
// here locks: the caller must hold `mutex`, which is not recursive.
class Store {
public:
    // Flush uses the prepared statements, so it has to run before CloseDatabase finalizes them.
    ~Store() {
        if (database_ != nullptr) Flush();
        CloseDatabase();
    }

    std::mutex mutex;
    StringMap<Value> values;

    // The old store is flushed before directory_ changes, so its last writes and any error message
    // still refer to the old path. The clearing must come before OpenDatabase: Load skips keys
    // already in memory or pending, and skips every row while clearPending_ is set. On failure
    // directory_ stays set, so later changes collect in pending_ and Save can retry.
    IoResult Open(const std::string& directory) {
        if (database_ != nullptr) Flush();
        CloseDatabase();
        values.clear();
        pending_.clear();
        clearPending_ = false;
        errorLogged_ = false;
        directory_ = directory;
        IoResult result = OpenDatabase();
        if (!result.ok) ReportError(result.error);
        return result;
    }

    // Clearing directory_ turns the store into a memory-only one: Changed then returns early and
    // Save does not reopen anything.
    void Close() {
        if (database_ != nullptr) Flush();
        CloseDatabase();
        values.clear();
        pending_.clear();
        clearPending_ = false;
        directory_.clear();
    }

    void Set(std::string_view key, Value value) {
        auto it = values.find(key);
        // An equal value is skipped only if its key is not pending; otherwise setting it again
        // serves as another attempt to write it. The variant also compares the held type, so the
        // integer 1 and the string "1" count as different.
        if (it != values.end() && it->second == value && !pending_.contains(key)) return;
        if (it == values.end()) {
            it = values.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        Changed(it->first);
    }

    void Delete(std::string_view key) {
        const auto it = values.find(key);
        if (it == values.end()) return;
        // Copied because erase destroys the node that holds the key, and Changed still needs the
        // name.
        const std::string name = it->first;
        values.erase(it);
        Changed(name);
    }

    // Dropping pending_ is right because the full delete covers those keys too. Without an open
    // database the flag waits, and keys set in the meantime gather in pending_ to be written after
    // the delete.
    void DeleteAll() {
        values.clear();
        pending_.clear();
        clearPending_ = true;
        if (database_ != nullptr) Flush();
    }

    void Save() {
        if (database_ == nullptr && !directory_.empty()) {
            // Opening also loads the stored rows, which Load merges beneath the pending changes;
            // the Flush below then writes those changes out.
            IoResult opened = OpenDatabase();
            if (!opened.ok) {
                ReportError(opened.error);
                return;
            }
        }
        if (database_ != nullptr) Flush();
    }

    bool IsPersistent() const { return database_ != nullptr && pending_.empty() && !clearPending_; }

private:
    // Writes the one changed key directly when nothing else waits; otherwise everything pending
    // goes out in one transaction.
    void Changed(const std::string& key) {
        if (directory_.empty()) return;  // memory-only store
        if (database_ != nullptr && pending_.empty() && !clearPending_) {
            // Outside a BEGIN the statement is its own transaction, so success here means the
            // change is already committed.
            if (WriteKey(key)) {
                Stored();
                return;
            }
            // Remembering the key sends the next change down the Flush path. If "a" fails here and
            // "b" is set later, pending_ holds both and one transaction writes them together.
            pending_.insert(key);
            ReportError("cannot write '" + key + "': " + LastError());
            return;
        }
        pending_.insert(key);
        if (database_ != nullptr) Flush();
    }

    // Needs an open database, which the callers check. pending_ and clearPending_ are reset only
    // after COMMIT succeeds, so a failure at any step leaves the whole set for the next attempt.
    bool Flush() {
        if (pending_.empty() && !clearPending_) return true;
        bool ok = Step(begin_);
        // The full delete must precede the key writes, or it would remove the rows just written.
        if (ok && clearPending_) ok = Step(deleteAll_);
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = WriteKey(*it);
        if (ok) ok = Step(commit_);
        if (!ok) {
            // Read before the rollback, whose own step would replace the connection's error
            // message.
            const std::string error = LastError();
            // Autocommit is on if BEGIN failed or SQLite already rolled back by itself, as it can
            // on a full disk; there is then no transaction left to roll back.
            if (!sqlite3_get_autocommit(database_)) Step(rollback_);
            ReportError("cannot write pending values: " + error);
            return false;
        }
        pending_.clear();
        clearPending_ = false;
        Stored();
        return true;
    }

    // Called after each successful write. It re-arms the error log, but tells SaveHealth only on
    // the change from failing to working, not on every write.
    void Stored() {
        errorLogged_ = false;
        if (!healthFailing_) return;
        healthFailing_ = false;
        SaveHealth::ReportSuccess(Preferences::FILE_NAME);
    }

    // Memory at the time of writing decides the statement: a key missing from `values` is deleted,
    // any other is upserted. That is why pending_ needs only names, and why several changes to one
    // key end in a single write of its latest state.
    bool WriteKey(const std::string& key) {
        const auto it = values.find(key);
        if (it == values.end()) {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return Step(delete_);
        }
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying. The key and the text
        // both outlive Step, which clears the bindings before it returns.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredType::Int));
            sqlite3_bind_int(upsert_, 3, *number);
        } else {
            const std::string& text = std::get<std::string>(it->second);
            sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredType::String));
            sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        return Step(upsert_);
    }

    // For statements that return no rows, so SQLITE_DONE is the only success. The reset makes the
    // statement reusable even after an error, and clearing the bindings drops pointers to strings
    // that may soon be gone.
    bool Step(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE;
    }

    std::string LastError() const {
        return database_ != nullptr ? std::string(sqlite3_errmsg(database_)) : std::string("database not open");
    }

    std::string DatabasePath() const { return Files::JoinPath(directory_, Preferences::FILE_NAME); }

    // One error per run of failures, so a broken disk does not flood the log.
    void ReportError(const std::string& error) {
        // Set before the early return below, so SaveHealth hears of every failure while the log
        // gets only the first of a run.
        healthFailing_ = true;
        SaveHealth::ReportFailure(Preferences::FILE_NAME, "preferences: " + error);
        if (errorLogged_) return;
        errorLogged_ = true;
        Log::Error("Preferences: " + error + " (" + DatabasePath() +
                   "); values are kept in memory until a write succeeds");
    }

    // Expects no open connection. A path with no file goes straight to TryOpen, which creates the
    // database.
    IoResult OpenDatabase() {
        std::error_code ec;
        std::filesystem::create_directories(directory_, ec);
        if (ec) return {false, "cannot create directory '" + directory_ + "': " + ec.message()};

        // A directory, a named pipe or an empty file where the database belongs is not a
        // database (SQLite would silently start an empty one in an empty file).
        std::string error;
        const PathInfo info = Files::Inspect(DatabasePath());
        // This starting value sends the two branches that never call TryOpen into the set-aside
        // step below.
        int code = SQLITE_NOTADB;
        if (info.exists && !info.regular) {
            error = "it is not a regular file";
        } else if (info.exists && info.size == 0) {
            error = "it is empty (0 bytes)";
        } else {
            code = TryOpen(error);
        }
        // Only these results condemn the file. Others, such as a locked database or denied access,
        // say nothing about its contents, so it stays in place and the error is returned.
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == FOREIGN_DATABASE) {
            // Keep the damaged or foreign file for recovery rather than overwrite it.
            const IoResult moved = SetAside(error);
            if (!moved.ok) return {false, error + "; " + moved.error};
            // The path is free now, so this creates a new database. There is no second set-aside:
            // whatever this attempt returns is final.
            code = TryOpen(error);
        }
        if (code != SQLITE_OK) return {false, error};
        return {true, {}};
    }

    // Runs with the connection closed, since TryOpen closes it on failure. The -wal and -shm files
    // go as well, because SQLite would otherwise find them beside the new database of the same
    // name. Their results are ignored, as they often do not exist.
    IoResult SetAside(const std::string& reason) {
        const std::string path = DatabasePath();
        const IoResult moved = Files::MoveAside(path, ".corrupt");
        if (!moved.ok) return moved;
        (void)Files::Delete(path + "-wal");
        (void)Files::Delete(path + "-shm");
        Log::Warning("Preferences: " + path + " was unusable (" + reason + "); kept as " + path +
                     ".corrupt, starting with a new database");
        return moved;
    }

    // The first column of every row `sql` returns, as text; an SQLite result code, SQLITE_OK once
    // every row was read.
    int SelectTexts(const char* sql, std::vector<std::string>& texts) {
        sqlite3_stmt* select = nullptr;
        int code = sqlite3_prepare_v2(database_, sql, -1, &select, nullptr);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(select)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                texts.emplace_back(text != nullptr ? text : "");
            }
        }
        // Also correct after a failed prepare: `select` is then null, and finalizing null does
        // nothing.
        sqlite3_finalize(select);
        if (code == SQLITE_DONE) return SQLITE_OK;
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }

    // FOREIGN_DATABASE when the file holds any table but ours or ours with other columns.
    int CheckSchema(std::string& error) {
        std::vector<std::string> tables;
        if (const int code = SelectTexts("SELECT name FROM sqlite_master WHERE type = 'table'", tables);
            code != SQLITE_OK)
            return code;
        // A new file has no tables, so both flags stay false and it is accepted. SQLite's own
        // sqlite_ tables are ignored: "preferences" with "sqlite_stat1" passes, "preferences" with
        // "users" is foreign.
        bool foreign = false;
        bool ours = false;
        for (const std::string& table : tables) {
            if (table == "preferences") ours = true;
            else if (!table.starts_with("sqlite_")) foreign = true;
        }
        if (!foreign && ours) {
            std::vector<std::string> columns;
            if (const int code = SelectTexts("SELECT name FROM pragma_table_info('preferences')", columns);
                code != SQLITE_OK)
                return code;
            // The names must match in number and order; declared types are not compared.
            foreign = columns != std::vector<std::string>{"key", "type", "value"};
        }
        if (!foreign) return SQLITE_OK;
        error = "it holds another program's tables";
        return FOREIGN_DATABASE;
    }

    // Returns an SQLite result code; on failure the database is closed again and `error` set.
    int TryOpen(std::string& error) {
        const std::string path = DatabasePath();
        // NOMUTEX turns off SQLite's own connection lock, which works because Store::mutex already
        // serializes all use. Even a failed open normally leaves a handle that must be closed,
        // which `fail` does.
        int code = sqlite3_open_v2(path.c_str(), &database_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        const auto fail = [&](const char* step) {
            // The message and the code both come from the connection, so they are read before
            // CloseDatabase.
            error = std::string(step) + ": " + (database_ != nullptr ? sqlite3_errmsg(database_) : sqlite3_errstr(code));
            const int extended = database_ != nullptr ? sqlite3_errcode(database_) : code;
            CloseDatabase();
            return extended & 0xff;
        };
        if (code != SQLITE_OK) return fail("cannot open the database");
        // A lock held by another connection is waited for up to about 250 ms before SQLITE_BUSY.
        // The caller holds the store's mutex meanwhile, so other threads wait too.
        sqlite3_busy_timeout(database_, 250);
        // Reading the schema first also detects a damaged file, before anything is written to it.
        if (const int schema = CheckSchema(error); schema != SQLITE_OK) {
            if (schema != FOREIGN_DATABASE) error = std::string("cannot read the database: ") + sqlite3_errstr(schema);
            CloseDatabase();
            // Masking reduces an extended code to its primary one, for example 779 to 11
            // (SQLITE_CORRUPT). FOREIGN_DATABASE must bypass it: 0x1000 & 0xff is 0, which would
            // read as SQLITE_OK.
            return schema == FOREIGN_DATABASE ? schema : schema & 0xff;
        }
        // The table must exist before the statements below are prepared against it. The value
        // column has no declared type, so SQLite keeps what is bound: the string "12" stays text.
        code = sqlite3_exec(database_,
                            "PRAGMA journal_mode=WAL;"
                            "PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE IF NOT EXISTS preferences ("
                            " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;",
                            nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail("cannot prepare the database");

        const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
            return sqlite3_prepare_v3(database_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
        };
        // BEGIN IMMEDIATE takes the write lock at once, so a busy database fails there and not
        // halfway through a flush. If one prepare fails, `fail` finalizes those already made.
        if (!prepare("INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)", upsert_) ||
            !prepare("DELETE FROM preferences WHERE key = ?1", delete_) ||
            !prepare("DELETE FROM preferences", deleteAll_) || !prepare("BEGIN IMMEDIATE", begin_) ||
            !prepare("COMMIT", commit_) || !prepare("ROLLBACK", rollback_)) {
            return fail("cannot prepare statements");
        }
        if (!Load()) return fail("cannot read the database");
        return SQLITE_OK;
    }

    // Adds the stored rows to memory. Keys changed while the database was unreachable (still
    // pending) keep their newer in-memory state.
    bool Load() {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(database_, "SELECT key, type, value FROM preferences", -1, &select, nullptr) != SQLITE_OK) {
            return false;
        }
        int code;
        while ((code = sqlite3_step(select)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            // The byte count is asked for after the text, so it measures the UTF-8 form. Passing
            // the length keeps any zero bytes inside the key.
            std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            // If "volume" was set to 7 while the database was unreachable, a stored 3 is skipped
            // here and later overwritten. The pending_ test also covers keys deleted meanwhile,
            // which `values` no longer shows. With a full delete waiting, no stored row counts.
            if (clearPending_ || pending_.contains(key) || values.contains(key)) continue;
            const int type = sqlite3_column_int(select, 1);
            // A row with any other type number is left out of memory but stays in the database.
            if (type == static_cast<int>(StoredType::Int)) {
                values.emplace(std::move(key), Value(sqlite3_column_int(select, 2)));
            } else if (type == static_cast<int>(StoredType::String)) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                values.emplace(std::move(key),
                               Value(std::string(text != nullptr ? text : "",
                                                 static_cast<size_t>(sqlite3_column_bytes(select, 2)))));
            }
        }
        sqlite3_finalize(select);
        return code == SQLITE_DONE;
    }

    // Statements are finalized first because sqlite3_close refuses to close a connection that
    // still has some. Nulling the pointers makes repeated calls harmless. Nothing is flushed here;
    // callers do that beforehand.
    void CloseDatabase() {
        for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (database_ != nullptr) sqlite3_close(database_);
        database_ = nullptr;
    }

    std::string directory_;  // empty: memory-only
    // Between calls, non-null means TryOpen ran to its end, so all six statements below are ready;
    // a failed attempt sets everything back to null.
    sqlite3* database_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    StringSet pending_;          // keys whose stored row differs from memory
    bool clearPending_ = false;  // a DeleteAll not yet stored
    // Reset by Open as well as by a successful write, whereas healthFailing_ outlasts Open and
    // Close so that the recovery is still reported.
    bool errorLogged_ = false;
    bool healthFailing_ = false;  // a failure was reported to SaveHealth and no write succeeded since
};

// Constructed on first use, which C++ makes thread-safe, and destroyed at normal program exit,
// when the destructor flushes what is pending.
Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

IoResult Preferences::Open(const std::string& directory) {
    Store& store = TheStore();
    // Held through all the file work, so calls from other threads wait until loading is complete
    // and never see a half-filled store.
    std::lock_guard lock(store.mutex);
    return store.Open(directory);
}

void Preferences::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Close();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    return number != nullptr ? *number : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Set(key, Value(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.values.find(key);
    if (it == store.values.end()) return std::string(defaultValue);
    const std::string* text = std::get_if<std::string>(&it->second);
    // The copy is made under the lock; a reference into the map could dangle once another thread
    // changes the key.
    return text != nullptr ? *text : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Set(key, Value(std::string(value)));
}

bool Preferences::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // True for either type, so GetInt can still return its default for a key reported here.
    return store.values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Delete(key);
}

void Preferences::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.DeleteAll();
}

void Preferences::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Save();
}

bool Preferences::IsPersistent() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.IsPersistent();
}

}  // namespace engine
