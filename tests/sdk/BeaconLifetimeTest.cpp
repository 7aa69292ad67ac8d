// The play-time tracker: loading only once the SDK has started, checkpoints and their minutes-played
// events, play time on a moved clock and without the time away, no save before the load, the
// frame-rate reports and play-time saves on real time while paused, the session time-out on return
// and the session restart.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/backend/headless/Harness.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconConfigObject.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconLifetime.h"
#include "sdk/BeaconPerformanceTrackerFactory.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/sdk/PlayWithClock.h"

using beacon::Beacon;
using beacon::BeaconLifetime;
using beacon::BeaconPerformanceTrackerFactory;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* KEY = BeaconLifetime::PlayTimeKey;

// Empties the static lists and slots the tracker and the tests use. The handlers capture the
// fixture, so they must be gone before it is destroyed; that is why TearDown calls this as well as
// SetUp.
void ClearLifetimeSlots() {
    Beacon::ActionsAppBecameActive.Clear();
    Beacon::ActionsAppEnteredBackground.Clear();
    Beacon::ActionsAnalyticsMinutePlayed.Clear();
    Beacon::Beaconlytics.ActionOnSessionRestart.Clear();
    Beacon::Beaconlytics.ActionSessionTimeout = nullptr;
    Beacon::Beaconlytics.ActionPerformanceMetrics = nullptr;
    Beacon::Beaconlytics.FunctionTotalPlaytime = nullptr;
    Beacon::BeaconConfigObject = nullptr;
}

class BeaconLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearLifetimeSlots();
        // The loaded play time and the trackers are held statically and outlive the component, so
        // a test would otherwise start with the values of the one before.
        BeaconLifetime::ForgetLoadedPlaytime();
        BeaconPerformanceTrackerFactory::Forget();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        // Fixes the clock before anything is built, so play time changes only by the seconds a
        // test adds.
        engine::Clock::SetOverride(start.ToTimePoint());
        harness.BuildScene([](engine::Scene&) {}, "Menu");
        Beacon::ActionsAnalyticsMinutePlayed.Subscribe([this](int minutes) { minutesPlayed.push_back(minutes); });
        Beacon::Beaconlytics.ActionSessionTimeout = [this] { calls.push_back("timeout"); };
        Beacon::Beaconlytics.ActionPerformanceMetrics = [this](const std::string& key, const std::string& tracker,
                                                              const Json& samples) {
            sentKeys.push_back(key + "/" + tracker);
            sentSamples.push_back(samples);
        };
    }
    void TearDown() override {
        ClearLifetimeSlots();
        BeaconLifetime::ForgetLoadedPlaytime();
        BeaconPerformanceTrackerFactory::Forget();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        engine::Clock::SetOverride(std::nullopt);
    }

    // Under the facade's object, as the bootstrap scene leaves it.
    BeaconLifetime& Add() {
        engine::GameObject& facade = harness.engine().persistentScene().CreateObject("Beacon (singleton)");
        BeaconLifetime& lifetime = beacon::AddBeaconLifetime(facade);
        // Asked through a lambda that reads the fixture's flag at the time of the call, so a test
        // can add the tracker first and let the SDK finish starting later.
        lifetime.isSdkInitialized = [this] { return sdkInitialized; };
        return lifetime;
    }
    // Added, with the SDK started, and loaded.
    BeaconLifetime& AddLoaded() {
        sdkInitialized = true;
        BeaconLifetime& lifetime = Add();
        // The load happens in a frame and not while the component is being added, hence the step.
        harness.Step();
        EXPECT_TRUE(lifetime.hasLoaded());
        return lifetime;
    }
    // The time is counted from the start and not from the last call: At(60) after At(59) moves the
    // clock by one second. The step then lets the tracker see the new time.
    void At(double secondsAfterStart) {
        engine::Clock::SetOverride(start.AddSeconds(secondsAfterStart).ToTimePoint());
        harness.Step();
    }
    // The order matters: the background event comes first, so the play time is saved before the
    // clock moves, and the return comes after the whole absence. No frame runs in between.
    void GoAway(double seconds, bool wasInBackground = true) {
        Beacon::ActionsAppEnteredBackground.Raise();
        engine::Clock::Advance(seconds);
        Beacon::ActionsAppBecameActive.Raise(wasInBackground);
    }

    const engine::DateTime start{2027, 1, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc};
    // Declared before the harness, so it is destroyed after it: the data directory still exists
    // while the engine shuts down.
    gk::test::ScopedDataDirectory data;
    engine::Harness harness;
    bool sdkInitialized = false;
    std::vector<int> minutesPlayed;
    std::vector<std::string> calls;
    std::vector<std::string> sentKeys;
    std::vector<Json> sentSamples;
};

}  // namespace

TEST_F(BeaconLifetimeTest, CheckpointsRaiseMinutesPlayedOncePerRunAndSaveThePlayTime) {
    AddLoaded();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Preferences::GetInt(KEY, -1), 0) << "a first load stores 0";
    const struct {
        double total;
        std::vector<int> reported;
    } steps[] = {
        {59, {}}, {60, {1}}, {61, {1}}, {119, {1}}, {120, {1}}, {180, {1, 3}}, {239, {1, 3}}, {300, {1, 3, 5}},
    };
    for (const auto& s : steps) {
        At(s.total);
        EXPECT_EQ(minutesPlayed, s.reported) << "at " << s.total << " s";
    }
    EXPECT_EQ(engine::Preferences::GetInt(KEY), 300) << "saved at the last checkpoint";
}

TEST_F(BeaconLifetimeTest, ARestartReportsTheCurrentCheckpointAgain) {
    // 200 s are three full minutes, so the checkpoint at 3 was already reached in the earlier run;
    // it is raised again, and just once despite the additional frame.
    engine::Preferences::SetInt(KEY, 3 * 60 + 20);
    beacon::BeaconConfigObject config;
    // The message about the reached play time is expected with this switch on.
    config.beaconlytics_debugMode = true;
    Beacon::BeaconConfigObject = &config;
    AddLoaded();
    harness.Step();
    EXPECT_EQ(minutesPlayed, std::vector<int>{3});
    EXPECT_TRUE(harness.HasLog("Total Playtime Reached: 3 minutes"));
}

TEST_F(BeaconLifetimeTest, NothingIsSavedBeforeThePlayTimeWasLoaded) {
    engine::Preferences::SetInt(KEY, 100);
    BeaconLifetime& lifetime = Add();
    // Ten frames with the SDK not yet started: frames alone must not trigger the load.
    harness.Step(10);
    EXPECT_FALSE(lifetime.hasLoaded()) << "waits for the SDK to finish starting";
    EXPECT_FALSE(BeaconPerformanceTrackerFactory::GetTracker(BeaconLifetime::FPSTrackerId));
    EXPECT_EQ(BeaconLifetime::TotalPlaytime(), 100) << "before the load: the stored value";

    // Background and quit while the consent dialog is still up, years after any load.
    engine::Clock::Advance(10.0 * 365 * 24 * 3600);
    Beacon::ActionsAppEnteredBackground.Raise();
    Beacon::ActionsAppBecameActive.Raise(true);
    harness.engine().Quit();
    EXPECT_EQ(engine::Preferences::GetInt(KEY), 100);

    sdkInitialized = true;
    harness.Step();
    ASSERT_TRUE(lifetime.hasLoaded());
    EXPECT_TRUE(BeaconPerformanceTrackerFactory::GetTracker(BeaconLifetime::FPSTrackerId));
    // 100 stored plus these 30 s makes the 130 expected below; the ten years before the load are
    // left out.
    engine::Clock::Advance(30);
    harness.engine().Quit();
    EXPECT_EQ(engine::Preferences::GetInt(KEY), 130);
}

TEST_F(BeaconLifetimeTest, PlayTimeFollowsTheClockLeavesOutTheTimeAwayAndStaysInRange) {
    engine::Preferences::SetInt(KEY, 1000);
    AddLoaded();
    // The total is the loaded value plus the clock time since the load: 1000 + 50 = 1050. No frame
    // is needed for it to move.
    engine::Clock::Advance(50);
    EXPECT_EQ(BeaconLifetime::TotalPlaytime(), 1050);
    ASSERT_TRUE(Beacon::Beaconlytics.FunctionTotalPlaytime);
    EXPECT_EQ(Beacon::Beaconlytics.FunctionTotalPlaytime(), 1050);

    // The background saves 1050, and the return loads it again and counts from the new time.
    // Without that, the total would read 1050 + 3600 = 4650.
    GoAway(3600);
    EXPECT_EQ(engine::Preferences::GetInt(KEY), 1050) << "saved when the app went away";
    EXPECT_EQ(BeaconLifetime::TotalPlaytime(), 1050) << "the hour away is not play time";
    engine::Clock::Advance(10);
    EXPECT_EQ(BeaconLifetime::TotalPlaytime(), 1060);
    // 10 s had passed since the return, so the elapsed time is now -490 s. Added as it is, it
    // would give 560; negative elapsed time counts as 0.
    engine::Clock::Shift(-500);
    EXPECT_EQ(BeaconLifetime::TotalPlaytime(), 1050) << "a clock set back takes nothing below the loaded value";

    // 100 s on top of a value 5 below the largest int would overflow; the total has to stop at the
    // largest int instead of turning negative.
    engine::Preferences::SetInt(KEY, std::numeric_limits<int>::max() - 5);
    Beacon::ActionsAppEnteredBackground.Clear();  // keep the stored value for the reload
    Beacon::ActionsAppBecameActive.Raise(true);
    engine::Clock::Advance(100);
    EXPECT_EQ(BeaconLifetime::TotalPlaytime(), std::numeric_limits<int>::max());
}

TEST_F(BeaconLifetimeTest, AReturnAfterMoreThanTheSessionTimeOutStartsANewSession) {
    AddLoaded();
    // The limit lies between 29 and 31 minutes. A long absence is not enough by itself: the
    // background must have been recorded and the return must be one from the background.
    const struct {
        const char* name;
        double awaySeconds;
        bool background;
        bool wasInBackground;
        bool timeout;
    } cases[] = {
        {"31 minutes away", 31 * 60, true, true, true},
        {"29 minutes away", 29 * 60, true, true, false},
        {"a return without a recorded background", 31 * 60, false, true, false},
        {"a focus change, not a return from the background", 31 * 60, true, false, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        // The order of the cases counts: the third raises no background, so it stays quiet only if
        // the return in the second case used up the time recorded there.
        if (c.background) Beacon::ActionsAppEnteredBackground.Raise();
        engine::Clock::Advance(c.awaySeconds);
        Beacon::ActionsAppBecameActive.Raise(c.wasInBackground);
        EXPECT_EQ(calls.size(), c.timeout ? 1u : 0u) << c.name;
        harness.Step();
    }
}

TEST_F(BeaconLifetimeTest, ThePlayTimeIsReloadedBeforeTheOthersHearOfTheReturn) {
    // Subscribed before the tracker is added, yet it must hear of the return after the reload.
    // With the 40 minutes still counted it would report 500 + 2400 = 2900 s.
    Beacon::ActionsAppBecameActive.Subscribe([this](bool) {
        calls.push_back("resume with " + std::to_string(BeaconLifetime::TotalPlaytime()) + " s");
    });
    engine::Preferences::SetInt(KEY, 500);
    AddLoaded();
    GoAway(40 * 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"timeout", "resume with 500 s"}));
}

TEST_F(BeaconLifetimeTest, PausedFramesKeepTheFrameRateReportsAndPlayTimeSavesGoing) {
    // 14460 s, beyond the last checkpoint, so no checkpoint raises an event or saves; what gets
    // stored below comes from the regular save alone.
    const int pastEveryCheckpoint = 241 * 60;
    engine::Preferences::SetInt(KEY, pastEveryCheckpoint);
    AddLoaded();
    harness.SetTimeScale(0.0f);

    // Stops a second short of the 300 s after which a report is sent; the next call goes to 300.5
    // s and crosses it. With the time scale at 0, this progress has to come from real time.
    gk::test::PlayWithClock(harness, 299.0, 0.5);
    EXPECT_TRUE(sentKeys.empty());
    gk::test::PlayWithClock(harness, 1.5, 0.5);
    ASSERT_EQ(sentKeys, std::vector<std::string>{"Fps/LifetimeFps"});
    // One sample about every 10 s makes 30 in 300 s. One fewer is accepted, as the last sample and
    // the sending fall around the same frame.
    ASSERT_GE(sentSamples[0].size(), 29u);
    ASSERT_LE(sentSamples[0].size(), 30u);
    for (const Json& sample : sentSamples[0]) {
        // A frame lasts 0.5 s, which is 1 / 0.5 = 2 frames per second; the constant rate makes the
        // average the same.
        EXPECT_FLOAT_EQ(sample["CurrentFPS"].get<float>(), 2.0f);
        EXPECT_FLOAT_EQ(sample["AverageFPS"].get<float>(), 2.0f);
    }
    // Cleared when sent; the tracker may take the frame's own sample after that.
    EXPECT_LE(BeaconPerformanceTrackerFactory::GetTracker(BeaconLifetime::FPSTrackerId)->sampleCount(), 1u);

    EXPECT_EQ(engine::Preferences::GetInt(KEY), pastEveryCheckpoint) << "no save before 600 s";
    // Brings the time to 600.5 s, enough for the second report and the first regular save. The
    // tolerance of 1 covers the rounding to whole seconds and the frame in which the save falls.
    gk::test::PlayWithClock(harness, 300.0, 0.5);
    EXPECT_EQ(sentKeys.size(), 2u);
    EXPECT_NEAR(engine::Preferences::GetInt(KEY), pastEveryCheckpoint + 600, 1);
    EXPECT_TRUE(minutesPlayed.empty());
}

TEST_F(BeaconLifetimeTest, ASessionRestartDropsTheFrameRateSamplesAndRestartsTheirTimer) {
    AddLoaded();
    gk::test::PlayWithClock(harness, 30.0, 0.5);
    auto* tracker = BeaconPerformanceTrackerFactory::GetTracker(BeaconLifetime::FPSTrackerId);
    ASSERT_NE(tracker, nullptr);
    // 30 s at one sample every 10 s.
    EXPECT_EQ(tracker->sampleCount(), 3u);
    Beacon::Beaconlytics.ActionOnSessionRestart.Raise();
    EXPECT_EQ(tracker->sampleCount(), 0u);
    // 30 + 290 = 320 s since the load would already have sent a report; since the restart it is
    // 290 s. The following 10.5 s bring that to 300.5 s, and the report goes out.
    gk::test::PlayWithClock(harness, 290.0, 0.5);
    EXPECT_TRUE(sentKeys.empty()) << "300 s since the restart, not since the load";
    gk::test::PlayWithClock(harness, 10.5, 0.5);
    EXPECT_EQ(sentKeys.size(), 1u);

    // Without the tracker, a restart starts it again.
    BeaconPerformanceTrackerFactory::DestroyTracker(BeaconLifetime::FPSTrackerId);
    // A frame runs without the tracker first, so the session restart has to create it anew and not
    // just clear one that is there.
    harness.Step();
    Beacon::Beaconlytics.ActionOnSessionRestart.Raise();
    EXPECT_NE(BeaconPerformanceTrackerFactory::GetTracker(BeaconLifetime::FPSTrackerId), nullptr);
}

TEST_F(BeaconLifetimeTest, OnADevelopmentHostPlayTimeIsKeptWithoutEventsOrTrackers) {
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    AddLoaded();
    // Passes the checkpoint at 60 s. The save still happens and stores the current total of 65,
    // not the 60 of the checkpoint, while the minutes-played event is left out.
    At(65);
    EXPECT_TRUE(minutesPlayed.empty());
    EXPECT_EQ(engine::Preferences::GetInt(KEY), 65);
    EXPECT_EQ(BeaconPerformanceTrackerFactory::GetTracker(BeaconLifetime::FPSTrackerId), nullptr);
}
