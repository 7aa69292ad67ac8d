// A child process saves records and preferences in a tight loop and is killed with SIGKILL at
// random moments; afterwards every file must parse and hold an old or a new value, never a torn one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/Files.h"
#include "engine/Preferences.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/SaveUtility.h"
#include "tests/common/TempDirectory.h"

using namespace game;

namespace {
struct Counter : SaveData {
    int value = 0;
    std::vector<int> history;  // makes the file long enough for a torn write to be likely
};
GK_JSON_FIELDS_DERIVED(Counter, SaveData, value, history)

[[noreturn]] void ChildLoop(const std::string& dir, int start) {
    engine::Log::SetStderrEnabled(false);
    (void)engine::Files::SetDataDirectory(dir);
    (void)engine::Preferences::Open(dir);
    Counter c;
    c.history.assign(400, 7);
    for (int v = start;; ++v) {
        c.value = v;
        SaveUtility::SaveToDisk("Counter", c);
        SaveUtility::GlobalIntegers().Set("counter", v);
        engine::Preferences::SetInt("counter", v);
        engine::Preferences::SetString("counterText", std::to_string(v));
    }
}
}  // namespace

TEST(CrashSafetyTest, FilesSurviveSigkillAtRandomMoments) {
    gk::test::TempDirectory dir;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayMicros(200, 6000);
    // Each file only ever moves forward: after a kill it holds the value of its last completed
    // write (old) or of the write in progress (new), never less than what a previous round saw.
    int lastSeen = -1, lastCounter = -1, lastTable = -1, lastPref = -1;
    constexpr int KILLS = 200;
    for (int i = 0; i < KILLS; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) ChildLoop(dir.str(), (lastSeen + 1) * 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        // Read everything back as the next start of the game would.
        engine::Harness h;
        ASSERT_TRUE(engine::Files::SetDataDirectory(dir.str()).ok);
        SaveUtility::ResetGlobals();
        ASSERT_TRUE(engine::Preferences::Open(dir.str()).ok);
        Counter c;
        const LoadStatus status1 = SaveUtility::Load("Counter", c);
        if (status1 == LoadStatus::Missing) {  // killed before the very first write finished
            EXPECT_EQ(lastCounter, -1);
            c.value = -1;
        } else {
            ASSERT_EQ(status1, LoadStatus::Loaded) << "torn Counter.quill after kill " << i;
            EXPECT_GE(c.value, lastCounter);
            EXPECT_EQ(c.history.size(), 400u);
        }
        const int table = SaveUtility::GlobalIntegers().Get("counter", -1);
        const int pref = engine::Preferences::GetInt("counter", -1);
        const std::string text = engine::Preferences::GetString("counterText", "-1");
        EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << "kill " << i;
        EXPECT_GE(table, lastTable);
        EXPECT_GE(pref, lastPref);
        EXPECT_EQ(std::to_string(std::stoi(text)), text);
        lastCounter = c.value;
        lastTable = table;
        lastPref = pref;
        lastSeen = std::max({lastSeen, c.value, table, pref});
        engine::Preferences::Close();
        SaveUtility::ResetGlobals();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(lastSeen, 0);  // the child did get work done between kills
}
