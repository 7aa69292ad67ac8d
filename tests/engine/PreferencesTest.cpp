// Preferences: persistence across restarts and kills, type rules, and degraded memory-only running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tests/common/TempDirectory.h"

using engine::Preferences;
namespace fs = std::filesystem;

namespace {

// Counts error logs while it lives, with the standard-error sink quiet.
class ErrorRecorder {
public:
    // The listener captures this, so the recorder must stay at one address while it is registered.
    // The sink goes quiet before listening starts, and errors still reach errors_ through the
    // listener.
    ErrorRecorder() {
        engine::Log::SetStderrEnabled(false);
        token_ = engine::Log::AddListener([this](engine::LogType type, std::string_view message, bool) {
            if (type != engine::LogType::Error) return;
            // The same mutex guards the append here and the read in errors(), so a log call on
            // another thread can't change the vector during a copy.
            std::lock_guard lock(mutex_);
            errors_.emplace_back(message);
        });
    }
    // Removing the listener in the body comes before the members are destroyed, so no later log
    // call can reach a dead mutex_ or errors_. Standard-error output is switched on whatever its
    // state was before the recorder.
    ~ErrorRecorder() {
        engine::Log::RemoveListener(token_);
        engine::Log::SetStderrEnabled(true);
    }
    // Returns a copy made under the lock, which callers can index without holding it.
    std::vector<std::string> errors() {
        std::lock_guard lock(mutex_);
        return errors_;
    }

private:
    uint64_t token_ = 0;
    std::mutex mutex_;
    std::vector<std::string> errors_;
};

// Preferences is reached through static calls, so the open store is shared by the whole process.
// Opening in SetUp and closing in TearDown keeps one test's store from staying open into the next.
class PreferencesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a store
    // that failed to open.
    void SetUp() override { ASSERT_TRUE(Preferences::Open(dir.str()).ok); }
    void TearDown() override { Preferences::Close(); }

    // Stands in for a restart within one process: Open loads the stored values over those in
    // memory, so later reads show what reached the disk. A failed assertion here returns from this
    // helper only, not from the calling test.
    void Reopen() {
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(dir.str()).ok);
    }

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
    // Second write to the same key: the reopened store must give 300, not 250.
    Preferences::SetInt("n_Gold_count", 300);

    Reopen();

    EXPECT_EQ(Preferences::GetInt("n_Gold_count", 0), 300);
    EXPECT_EQ(Preferences::GetInt("n_Gem_count", 0), -5);
    EXPECT_EQ(Preferences::GetString("quill_install_date", ""), "2024-03-01T10:00:00");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    // The fallback differs from the stored value, so this tells a stored empty string from a
    // missing key.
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
    // Setting the integer removed the string on disk too. A key holds one type at a time, so
    // asking for the other falls back to "none".
    EXPECT_EQ(Preferences::GetString("key", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("key", 0), 3);
}

TEST_F(PreferencesTest, DeleteAllEmptiesTheStoreOnDisk) {
    Preferences::SetInt("a", 1);
    Preferences::SetString("b", "x");
    Preferences::DeleteAll();
    // Written after the wipe, so it must survive while "a" and "b" stay gone.
    Preferences::SetInt("c", 2);

    Reopen();

    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(Preferences::GetInt("c", 0), 2);
}

TEST_F(PreferencesTest, ACommittedWriteSurvivesTheProcessBeingKilled) {
    // The store is closed before fork so that parent and child don't share one open database. The
    // child opens its own.
    Preferences::Close();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child makes no assertions, since their results would stay in its own copy of the test
    // state. The parent judges it by its exit status and by what is on disk.
    if (child == 0) {
        (void)Preferences::Open(dir.str());
        for (int i = 1; i <= 100; ++i) Preferences::SetInt("BeaconTotalPlayTime", i);
        Preferences::SetString("LastEnergyGain", "2024-05-05T05:05:05");
        raise(SIGKILL);  // no Close, no destructors, no checkpoint
        // Reached only if raise fails. The child then exits normally and the WIFSIGNALED check in
        // the parent fails.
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
    // The temporary stream closes at the end of the statement, so the file is complete before Open
    // runs. A path below a regular file can't be created, whatever the user's permissions.
    std::ofstream(blocker) << "a regular file";
    const std::string unusable = blocker + "/sub";

    const engine::IoResult opened = Preferences::Open(unusable);
    Preferences::SetInt("quill_audio_muted", 1);
    Preferences::SetString("quill_game_version", "1.2.0");
    Preferences::SetInt("n_Energy_count", 4);
    Preferences::DeleteKey("n_Energy_count");
    Preferences::Save();

    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find("Not a directory"), std::string::npos) << opened.error;
    // One error covers the failed Open and everything after it: the writes, the delete and the
    // failed Save add none.
    ASSERT_EQ(recorder.errors().size(), 1u);
    EXPECT_NE(recorder.errors()[0].find(unusable), std::string::npos) << recorder.errors()[0];
    EXPECT_EQ(Preferences::GetInt("quill_audio_muted", 0), 1);
    EXPECT_EQ(Preferences::GetString("quill_game_version", ""), "1.2.0");
    EXPECT_FALSE(Preferences::HasKey("n_Energy_count"));
    EXPECT_FALSE(Preferences::IsPersistent());

    // Once the directory can be made, the next save stores the values as they are then.
    fs::remove(blocker);
    // Changes the value while the store is still memory-only. Reading 0 after the reopen shows
    // that Save writes the current values, not those from the time of the failed Open.
    Preferences::SetInt("quill_audio_muted", 0);
    Preferences::Save();
    EXPECT_TRUE(Preferences::IsPersistent());
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(unusable).ok);
    EXPECT_EQ(Preferences::GetInt("quill_audio_muted", 1), 0);
    EXPECT_EQ(Preferences::GetString("quill_game_version", ""), "1.2.0");
    EXPECT_FALSE(Preferences::HasKey("n_Energy_count"));
    EXPECT_EQ(recorder.errors().size(), 1u);
}

TEST_F(PreferencesTest, AnUnreadableDatabaseIsKeptAsideAndReplaced) {
    Preferences::Close();
    // Fills the database file with bytes that are no valid database, while the store is closed.
    std::ofstream(dir.File(Preferences::FILE_NAME)) << std::string(4096, 'x');
    ErrorRecorder recorder;

    ASSERT_TRUE(Preferences::Open(dir.str()).ok);
    Preferences::SetInt("n_Gold_count", 12);
    // The second opening must accept the replacement file. Were it rejected as well, the error
    // count below would be 2.
    Reopen();

    EXPECT_EQ(Preferences::GetInt("n_Gold_count", 0), 12);
    EXPECT_TRUE(fs::exists(dir.File(std::string(Preferences::FILE_NAME) + ".corrupt")));
    EXPECT_EQ(recorder.errors().size(), 1u);
}

TEST_F(PreferencesTest, WithoutADatabaseTheStoreIsMemoryOnly) {
    Preferences::Close();
    // With the store closed, writes still work but stay in memory, so "x" is gone once Open loads
    // the file.
    Preferences::SetInt("x", 1);
    EXPECT_EQ(Preferences::GetInt("x", 0), 1);
    EXPECT_FALSE(Preferences::IsPersistent());

    ASSERT_TRUE(Preferences::Open(dir.str()).ok);  // opening replaces memory with the stored values
    EXPECT_FALSE(Preferences::HasKey("x"));
}
