// Preferences: persistence across restarts and kills, type rules, and degraded memory-only running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SaveHealth.h"
#include "tests/common/TempDirectory.h"

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

// Records error and warning logs while it lives, with the standard-error sink quiet.
class ErrorRecorder {
public:
    // The listener captures this, so the recorder must stay at one address until its destructor
    // removes the listener. Other log types pass through without being recorded.
    ErrorRecorder() {
        engine::Log::SetStderrEnabled(false);
        token_ = engine::Log::AddListener([this](engine::LogType type, std::string_view message, bool) {
            std::lock_guard lock(mutex_);
            if (type == engine::LogType::Error) errors_.emplace_back(message);
            if (type == engine::LogType::Warning) warnings_.emplace_back(message);
        });
    }
    // The listener goes first, while the mutex and the vectors it writes to still exist, since
    // members are destroyed only after this body has run. Standard error is then switched on
    // unconditionally, not put back to an earlier setting, so recorders should not be nested.
    ~ErrorRecorder() {
        engine::Log::RemoveListener(token_);
        engine::Log::SetStderrEnabled(true);
    }
    // Returns a copy made under the lock, so a caller can index or count it while the listener may
    // still be appending. Each call takes a fresh snapshot.
    std::vector<std::string> errors() {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    std::vector<std::string> warnings() {
        std::lock_guard lock(mutex_);
        return warnings_;
    }

private:
    uint64_t token_ = 0;
    std::mutex mutex_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

// Preferences and SaveHealth are used through static calls, so their state outlives a single test.
// Each test therefore starts with a health reset and a store opened in its own directory, and ends
// with the store closed.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SaveHealth::Reset();
        ASSERT_TRUE(Preferences::Open(dir.str()).ok);
    }
    void TearDown() override { Preferences::Close(); }

    // Stands in for a restart: values read afterwards must have come from disk. A failed ASSERT
    // here returns only from this helper, so the calling test carries on.
    void Reopen() {
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(dir.str()).ok);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the store is closed
    // before its directory goes away.
    gk::test::TempDirectory dir;
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveAReopen) {
    Preferences::SetInt("n_Gold_count", 250);
    Preferences::SetInt("n_Gem_count", -5);
    Preferences::SetString("quill_install_date", "2024-03-01T10:00:00");
    Preferences::SetString("empty", "");
    Preferences::SetInt("Tutorial", 1);
    Preferences::DeleteKey("Tutorial");
    // A second write to the same key must replace the first, so 300 is expected after the reopen,
    // not 250.
    Preferences::SetInt("n_Gold_count", 300);

    Reopen();

    EXPECT_EQ(Preferences::GetInt("n_Gold_count", 0), 300);
    EXPECT_EQ(Preferences::GetInt("n_Gem_count", 0), -5);
    EXPECT_EQ(Preferences::GetString("quill_install_date", ""), "2024-03-01T10:00:00");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    // A stored empty string is a value of its own: the default is returned only for a missing key
    // or one of the other type.
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
    EXPECT_FALSE(Preferences::HasKey("Tutorial"));
    EXPECT_EQ(Preferences::GetInt("Tutorial", 7), 7);
    EXPECT_TRUE(Preferences::IsPersistent());
    EXPECT_TRUE(fs::exists(dir.File(Preferences::FILE_NAME)));
}

TEST_F(PreferencesTest, ReadingAKeyOfTheOtherTypeGivesTheDefault) {
    Preferences::SetString("key", "text");
    EXPECT_EQ(Preferences::GetInt("key", 5), 5);
    EXPECT_TRUE(Preferences::HasKey("key"));

    Preferences::SetInt("key", 3);  // replaces the string
    Reopen();
    // Checked after the reopen, so the old string must be gone from disk as well as from memory.
    EXPECT_EQ(Preferences::GetString("key", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("key", 0), 3);
}

TEST_F(PreferencesTest, DeleteAllEmptiesTheStoreOnDisk) {
    Preferences::SetInt("a", 1);
    Preferences::SetString("b", "x");
    Preferences::DeleteAll();
    // Written after the wipe to show that the store still accepts and keeps new values.
    Preferences::SetInt("c", 2);

    Reopen();

    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetInt("c", 0), 2);
}

TEST_F(PreferencesTest, ACommittedWriteSurvivesTheProcessBeingKilled) {
    // An open SQLite connection must not be carried across fork, so the parent closes its own and
    // the child opens a new one.
    Preferences::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        (void)Preferences::Open(dir.str());
        // Save is never called here, so each set has to reach the database by itself. The last of
        // the 100 writes is the one expected back.
        for (int i = 1; i <= 100; ++i) Preferences::SetInt("BeaconTotalPlayTime", i);
        Preferences::SetString("LastEnergyGain", "2024-05-05T05:05:05");
        raise(SIGKILL);  // no Close, no destructors, no checkpoint
        // Reached only if raise fails. It keeps the child from returning into the test runner, and
        // its normal exit would fail the WIFSIGNALED check in the parent.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Preferences::Open(dir.str()).ok);
    EXPECT_EQ(Preferences::GetInt("BeaconTotalPlayTime", 0), 100);
    EXPECT_EQ(Preferences::GetString("LastEnergyGain", ""), "2024-05-05T05:05:05");
}

TEST_F(PreferencesTest, AnUnopenableDirectoryLogsOnceAndKeepsValuesInMemory) {
    Preferences::Close();
    ErrorRecorder recorder;
    const std::string blocker = dir.File("blocker");
    std::ofstream(blocker) << "a regular file";
    // A path below a regular file cannot be created whatever the user's permissions, so this fails
    // even when the tests run as root.
    const std::string unusable = blocker + "/sub";

    const engine::IoResult opened = Preferences::Open(unusable);
    Preferences::SetInt("quill_audio_muted", 1);
    Preferences::SetString("quill_game_version", "1.2.0");
    Preferences::SetInt("n_Energy_count", 4);
    Preferences::DeleteKey("n_Energy_count");
    Preferences::Save();

    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find("Not a directory"), std::string::npos) << opened.error;
    EXPECT_TRUE(engine::SaveHealth::IsFailing());  // the window's notice and the headless exit read this
    // One error covers the failed open and all the writes, the delete and the save after it. This
    // is an ASSERT because the next line indexes the first entry.
    ASSERT_EQ(recorder.errors().size(), 1u);
    EXPECT_NE(recorder.errors()[0].find(unusable), std::string::npos) << recorder.errors()[0];
    EXPECT_EQ(Preferences::GetInt("quill_audio_muted", 0), 1);
    EXPECT_EQ(Preferences::GetString("quill_game_version", ""), "1.2.0");
    EXPECT_FALSE(Preferences::HasKey("n_Energy_count"));
    EXPECT_FALSE(Preferences::IsPersistent());

    // Once the directory can be made, the next save stores the values as they are then.
    fs::remove(blocker);
    // Changed while still in memory, so the save must write the current 0 and not the 1 set at the
    // time of the failure.
    Preferences::SetInt("quill_audio_muted", 0);
    Preferences::Save();
    EXPECT_TRUE(Preferences::IsPersistent());
    EXPECT_FALSE(engine::SaveHealth::IsFailing());
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(unusable).ok);
    // The default differs from the expected value, so a key that was never stored would give 1 and
    // fail.
    EXPECT_EQ(Preferences::GetInt("quill_audio_muted", 1), 0);
    EXPECT_EQ(Preferences::GetString("quill_game_version", ""), "1.2.0");
    EXPECT_FALSE(Preferences::HasKey("n_Energy_count"));
    EXPECT_EQ(recorder.errors().size(), 1u);
}

TEST_F(PreferencesTest, AnUnusableDatabaseIsKeptAsideWithAWarningAndReplaced) {
    const std::string path = dir.File(Preferences::FILE_NAME);
    // Makes a valid SQLite file at the store's path with a schema from elsewhere. The ASSERTs
    // leave only this lambda, not the test.
    const auto foreign = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    // Each row puts something unusable at the store's path and names a piece of text that the
    // warning must contain.
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"damaged", [&] { std::ofstream(path) << std::string(4096, 'x'); }, "not a database"},
        {"empty", [&] { std::ofstream{path}; }, "empty (0 bytes)"},
        {"another program's", [&] { foreign("CREATE TABLE scores (name TEXT, points INTEGER);"); },
         "another program's tables"},
        {"other columns", [&] { foreign("CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT);"); },
         "another program's tables"},
        {"a directory", [&] { fs::create_directory(path); }, "not a regular file"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store from SetUp or the previous case is closed before its files are removed. The
        // leftover -wal and -shm files go too, because SQLite would pair them with whatever
        // database is next put at this path.
        Preferences::Close();
        fs::remove_all(path);
        fs::remove_all(path + ".corrupt");
        for (const char* side : {"-wal", "-shm"}) fs::remove(path + side);
        c.make();
        // Created inside the loop, so the counts below belong to one case alone.
        ErrorRecorder recorder;

        ASSERT_TRUE(Preferences::Open(dir.str()).ok);
        Preferences::SetInt("n_Gold_count", 12);
        // Still under the recorder: the single warning expected below also proves that the
        // replacement opens without another complaint.
        Reopen();

        EXPECT_EQ(Preferences::GetInt("n_Gold_count", 0), 12);  // the new database is saved to
        EXPECT_TRUE(Preferences::IsPersistent());
        EXPECT_TRUE(fs::exists(path + ".corrupt"));
        EXPECT_TRUE(fs::is_regular_file(path));
        ASSERT_EQ(recorder.warnings().size(), 1u);
        EXPECT_NE(recorder.warnings()[0].find(c.reason), std::string::npos) << recorder.warnings()[0];
        EXPECT_NE(recorder.warnings()[0].find(path + ".corrupt"), std::string::npos) << recorder.warnings()[0];
        EXPECT_EQ(recorder.errors().size(), 0u);
    }
}

TEST_F(PreferencesTest, ADatabaseOfOursWithNothingInItIsKept) {
    Reopen();  // the file exists now, with the table and no rows
    // Starts after the first reopen, so only the opening of an existing, rowless database is
    // watched.
    ErrorRecorder recorder;
    Reopen();
    EXPECT_FALSE(fs::exists(dir.File(Preferences::FILE_NAME) + ".corrupt"));
    EXPECT_TRUE(recorder.warnings().empty());
}

TEST_F(PreferencesTest, WithoutADatabaseTheStoreIsMemoryOnly) {
    Preferences::Close();
    // With the store closed, sets and gets still work against memory.
    Preferences::SetInt("x", 1);
    EXPECT_EQ(Preferences::GetInt("x", 0), 1);
    EXPECT_FALSE(Preferences::IsPersistent());

    ASSERT_TRUE(Preferences::Open(dir.str()).ok);  // opening replaces memory with the stored values
    EXPECT_FALSE(Preferences::HasKey("x"));
}
