// SQLite in WAL mode; one transaction per request, values bound as parameters, never spliced into SQL.
#include "tools/beaconlytics-server/BeaconlyticsStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <utility>

#include <fmt/format.h>

namespace tools {

namespace {

constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS sessions (
  id INTEGER PRIMARY KEY,
  received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  game_id TEXT, platform TEXT, build_version TEXT, build_guid TEXT, device_unique_identifier TEXT,
  app_status TEXT,
  gaid TEXT, buid TEXT, deid TEXT, geid TEXT, seid TEXT, seno INTEGER,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS remote_config_requests (
  id INTEGER PRIMARY KEY,
  received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  gaid TEXT, seid TEXT, seno TEXT, platform TEXT, build_version TEXT,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS attributions (
  id INTEGER PRIMARY KEY,
  received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  gaid TEXT, seid TEXT, event_name TEXT, event_data TEXT,
  body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS custom_events (
  id INTEGER PRIMARY KEY,
  received_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  gaid TEXT, seid TEXT, event_name TEXT, event_data TEXT,
  body TEXT NOT NULL);
)sql";

// A prepared statement finalised on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return statement_; }
    void BindText(int index, const std::string& text) {
        ok_ = ok_ && sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    // A string member as text; null or absent as NULL.
    void BindMember(int index, const nlohmann::json& body, const char* key) {
        auto it = body.find(key);
        if (it != body.end() && it->is_string()) {
            BindText(index, it->get_ref<const std::string&>());
        } else {
            ok_ = ok_ && sqlite3_bind_null(statement_, index) == SQLITE_OK;
        }
    }
    void BindInt(int index, int64_t value) { ok_ = ok_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK; }
    bool Run() { return ok_ && sqlite3_step(statement_) == SQLITE_DONE; }
    bool Row() { return ok_ && sqlite3_step(statement_) == SQLITE_ROW; }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(statement_, column);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool ok_ = false;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { begun_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    ~Transaction() {
        if (begun_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool begun() const { return begun_; }
    bool Commit() {
        if (!begun_ || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        begun_ = false;
        return true;
    }

private:
    sqlite3* db_;
    bool begun_ = false;
};

// FNV-1a: identifiers that stay the same for the same inputs across runs and machines.
std::string StableId(const char* prefix, const std::string& a, const std::string& b = {}) {
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const std::string& text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    mix(a);
    mix("\n");
    mix(b);
    return fmt::format("{}-{:016x}", prefix, hash);
}

std::string MemberText(const nlohmann::json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string AppStatus(const nlohmann::json& body) {
    nlohmann::json data = nlohmann::json::parse(MemberText(body, "event_data"), nullptr, false);
    if (!data.is_object()) return {};
    auto it = data.find("appStatus");
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string SqliteError(sqlite3* db, const char* what) { return fmt::format("{}: {}", what, sqlite3_errmsg(db)); }

}  // namespace

std::unique_ptr<BeaconlyticsStore> BeaconlyticsStore::Open(const std::string& path, OpenMode mode, std::string& error) {
    if (mode == OpenMode::ExistingReadOnly && !std::filesystem::exists(path)) {
        error = fmt::format("no database at {}", path);
        return nullptr;
    }
    const int flags = mode == OpenMode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX
                                               : SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = fmt::format("cannot open {}: {}", path, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<BeaconlyticsStore> store(new BeaconlyticsStore(db));
    sqlite3_busy_timeout(db, 2000);
    if (mode == OpenMode::Create) {
        if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = SqliteError(db, fmt::format("cannot set up {}", path).c_str());
            return nullptr;
        }
    }
    return store;
}

BeaconlyticsStore::~BeaconlyticsStore() { sqlite3_close(db_); }

bool BeaconlyticsStore::AddSession(const nlohmann::json& body, const std::string& raw, SessionIds& ids, std::string& error) {
    Transaction transaction(db_);
    if (!transaction.begun()) {
        error = SqliteError(db_, "begin");
        return false;
    }
    Statement insert(db_,
                     "INSERT INTO sessions (game_id, platform, build_version, build_guid, device_unique_identifier, "
                     "app_status, body) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.BindMember(1, body, "game_id");
    insert.BindMember(2, body, "platform");
    insert.BindMember(3, body, "build_version");
    insert.BindMember(4, body, "build_guid");
    insert.BindMember(5, body, "device_unique_identifier");
    insert.BindText(6, AppStatus(body));
    insert.BindText(7, raw);
    if (!insert.Run()) {
        error = SqliteError(db_, "insert session");
        return false;
    }
    const int64_t rowId = sqlite3_last_insert_rowid(db_);

    const std::string gameId = MemberText(body, "game_id");
    const std::string device = MemberText(body, "device_unique_identifier");
    Statement count(db_, "SELECT COUNT(*) FROM sessions WHERE game_id IS ?1 AND device_unique_identifier IS ?2");
    count.BindMember(1, body, "game_id");
    count.BindMember(2, body, "device_unique_identifier");
    if (!count.Row()) {
        error = SqliteError(db_, "count sessions");
        return false;
    }
    SessionIds made;
    made.gaid = StableId("ga", gameId);
    made.buid = StableId("bu", gameId, MemberText(body, "build_guid"));
    made.deid = StableId("de", device);
    made.geid = StableId("ge", gameId, device);
    made.seid = fmt::format("se-{:08d}", rowId);
    made.seno = static_cast<int32_t>(count.Int(0));

    Statement update(db_, "UPDATE sessions SET gaid = ?1, buid = ?2, deid = ?3, geid = ?4, seid = ?5, seno = ?6 WHERE id = ?7");
    update.BindText(1, made.gaid);
    update.BindText(2, made.buid);
    update.BindText(3, made.deid);
    update.BindText(4, made.geid);
    update.BindText(5, made.seid);
    update.BindInt(6, made.seno);
    update.BindInt(7, rowId);
    if (!update.Run() || !transaction.Commit()) {
        error = SqliteError(db_, "store session");
        return false;
    }
    ids = std::move(made);
    return true;
}

bool BeaconlyticsStore::AddRemoteConfigRequest(const nlohmann::json& body, const std::string& raw, std::string& error) {
    Transaction transaction(db_);
    Statement insert(db_,
                     "INSERT INTO remote_config_requests (gaid, seid, seno, platform, build_version, body) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.BindMember(1, body, "gaid");
    insert.BindMember(2, body, "seid");
    insert.BindMember(3, body, "seno");
    insert.BindMember(4, body, "platform");
    insert.BindMember(5, body, "build_version");
    insert.BindText(6, raw);
    if (!transaction.begun() || !insert.Run() || !transaction.Commit()) {
        error = SqliteError(db_, "store remote-configuration request");
        return false;
    }
    return true;
}

bool BeaconlyticsStore::AddAttribution(const nlohmann::json& body, const std::string& raw, std::string& error) {
    return AddEventRow("attributions", body, raw, error);
}

bool BeaconlyticsStore::AddCustomEvent(const nlohmann::json& body, const std::string& raw, std::string& error) {
    return AddEventRow("custom_events", body, raw, error);
}

bool BeaconlyticsStore::AddEventRow(const char* table, const nlohmann::json& body, const std::string& raw, std::string& error) {
    Transaction transaction(db_);
    // `table` is one of two fixed names from this file, never from a request.
    const std::string sql =
        fmt::format("INSERT INTO {} (gaid, seid, event_name, event_data, body) VALUES (?1, ?2, ?3, ?4, ?5)", table);
    Statement insert(db_, sql.c_str());
    insert.BindMember(1, body, "gaid");
    insert.BindMember(2, body, "seid");
    insert.BindMember(3, body, "event_name");
    insert.BindMember(4, body, "event_data");
    insert.BindText(5, raw);
    if (!transaction.begun() || !insert.Run() || !transaction.Commit()) {
        error = SqliteError(db_, fmt::format("store {}", table).c_str());
        return false;
    }
    return true;
}

StoreCounts BeaconlyticsStore::Counts() const {
    auto count = [&](const char* sql) {
        Statement statement(db_, sql);
        return statement.Row() ? statement.Int(0) : int64_t{0};
    };
    StoreCounts counts;
    counts.sessions = count("SELECT COUNT(*) FROM sessions");
    counts.remoteConfigRequests = count("SELECT COUNT(*) FROM remote_config_requests");
    counts.attributions = count("SELECT COUNT(*) FROM attributions");
    counts.customEvents = count("SELECT COUNT(*) FROM custom_events");
    return counts;
}

std::vector<StoredRow> BeaconlyticsStore::Rows(const std::string& table) const {
    // The table name comes from this fixed list only; values are never spliced into SQL.
    const char* sql = table == "sessions"                 ? "SELECT gaid, seid, '', '', app_status, body FROM sessions ORDER BY id"
                      : table == "remote_config_requests" ? "SELECT gaid, seid, '', '', '', body FROM remote_config_requests ORDER BY id"
                      : table == "attributions"           ? "SELECT gaid, seid, event_name, event_data, '', body FROM attributions ORDER BY id"
                      : table == "custom_events"          ? "SELECT gaid, seid, event_name, event_data, '', body FROM custom_events ORDER BY id"
                                                          : nullptr;
    std::vector<StoredRow> rows;
    if (!sql) return rows;
    Statement select(db_, sql);
    while (select.Row())
        rows.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4), select.Text(5)});
    return rows;
}

std::string BeaconlyticsStore::Summary() const {
    const StoreCounts counts = Counts();
    std::string out = fmt::format(
        "sessions: {}\nremote_config_requests: {}\nattributions: {}\ncustom_events: {}\n", counts.sessions,
        counts.remoteConfigRequests, counts.attributions, counts.customEvents);

    out += "\nsessions (number, received, game, platform, build, status, session id):\n";
    Statement sessions(db_,
                       "SELECT seno, received_at, game_id, platform, build_version, app_status, seid FROM sessions ORDER BY id");
    while (sessions.Row()) {
        out += fmt::format("  {} {} {} {} {} {} {}\n", sessions.Int(0), sessions.Text(1), sessions.Text(2),
                           sessions.Text(3), sessions.Text(4), sessions.Text(5), sessions.Text(6));
    }

    out += "\nevents (name: count):\n";
    Statement events(db_,
                     "SELECT event_name, COUNT(*) FROM (SELECT event_name FROM custom_events UNION ALL "
                     "SELECT event_name FROM attributions) GROUP BY event_name ORDER BY event_name");
    while (events.Row()) out += fmt::format("  {}: {}\n", events.Text(0), events.Int(1));
    return out;
}

}  // namespace tools
