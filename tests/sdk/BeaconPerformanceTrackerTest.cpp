// Performance trackers: sample keys, one sample per UTC second with the first value winning, the
// metrics of each tracking type, sampling on real time while the game is paused, the factory's
// registry, and the tracking operations that send samples to Beaconlytics.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconPerformanceTracker.h"
#include "sdk/BeaconPerformanceTrackerFactory.h"
#include "sdk/PerformanceMetrics.h"
#include "sdk/PerformanceTrackingClass.h"
#include "tests/sdk/PlayWithClock.h"

using beacon::BeaconPerformanceTracker;
using beacon::BeaconPerformanceTrackerFactory;
using beacon::SaveDataType;
using beacon::TrackingType;
using Json = nlohmann::ordered_json;

namespace {

// Marks the fields as UTC, so the time point made from them is the same in whatever time zone the
// tests run.
engine::DateTime Utc(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    return engine::DateTime{year, month, day, hour, minute, second, millisecond, engine::DateTimeKind::Utc};
}

// The key is the name of the tracking type, such as "Fps", while the tracker name is the id it was
// created with, such as "ops".
struct SentReport {
    std::string key;
    std::string trackerName;
    Json samples;
};

class PerformanceTrackerTest : public ::testing::Test {
protected:
    // The registry, the host flag, the clock and the Beaconlytics slot are static and outlive a
    // test. They are put into a known state here as well as in TearDown, so state left by another
    // suite does no harm.
    void SetUp() override {
        BeaconPerformanceTrackerFactory::Forget();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        engine::Clock::SetOverride(Utc(2027, 1, 1, 12, 0, 0).ToTimePoint());
        harness.BuildScene([](engine::Scene&) {}, "Game");
        beacon::Beacon::Beaconlytics.ActionPerformanceMetrics = [this](const std::string& key, const std::string& name,
                                                                      const Json& samples) {
            sent.push_back({key, name, samples});
        };
    }
    void TearDown() override {
        // The handler points at this fixture, so it is taken out before the fixture goes away. The
        // harness is a member and is still alive during TearDown, which lets the factory forget
        // its trackers while the engine exists.
        beacon::Beacon::Beaconlytics.ActionPerformanceMetrics = nullptr;
        BeaconPerformanceTrackerFactory::Forget();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        engine::Clock::SetOverride(std::nullopt);
    }
    // Steps the frames and moves the overridden clock along with them. A plain harness.Step leaves
    // the clock where it is, which other tests use to stay within one UTC second.
    void Play(double seconds, double frame) { gk::test::PlayWithClock(harness, seconds, frame); }
    BeaconPerformanceTracker& Create(const std::string& id, TrackingType type, SaveDataType save, float interval) {
        return BeaconPerformanceTrackerFactory::CreateTracker(nullptr, id, type, save, interval);
    }

    engine::Harness harness;
    std::vector<SentReport> sent;
};

}  // namespace

TEST_F(PerformanceTrackerTest, SampleKeysAreTheUtcSecondInAFixedWidthForm) {
    const struct {
        engine::DateTime time;
        const char* key;
    } cases[] = {
        {Utc(2027, 3, 4, 5, 6, 7, 890), "2027-03-04 05:06:07"},
        {Utc(2100, 1, 1, 0, 0, 0, 999), "2100-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        engine::Clock::SetOverride(c.time.ToTimePoint());
        // Milliseconds are cut off and not rounded: 5:06:07.890 stays at second 07. The fixed
        // width makes the order of the texts the same as the order in time.
        EXPECT_EQ(BeaconPerformanceTracker::SampleKeyNow(), c.key);
    }
}

TEST_F(PerformanceTrackerTest, OneSamplePerSecondKeepsTheFirstValueOfEachMetricAndComesBackInTimeOrder) {
    harness.Step(1, 0.5);  // the last frame: 2 frames per second
    BeaconPerformanceTracker& tracker = Create("manual", TrackingType::Fps, SaveDataType::Manual, 1.0f);
    EXPECT_EQ(tracker.sampleCount(), 1u) << "a manual tracker samples at once";
    harness.Step(1, 0.05);  // 20 frames per second, same UTC second
    // The clock has not moved, so this save has the key "2027-01-01 12:00:00" again. That second
    // already holds 2 frames per second, and the new value of 20 is dropped.
    tracker.SaveMetrics();
    EXPECT_EQ(tracker.sampleCount(), 1u);

    engine::Clock::Advance(1.0);
    tracker.SaveMetrics();
    // Reading also stores the on-get metrics, but the current second was filled by the save just
    // before. The count therefore stays at two.
    const Json samples = tracker.GetTrackedData();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]["CreatedAt"], "2027-01-01 12:00:00");
    EXPECT_FLOAT_EQ(samples[0]["CurrentFPS"].get<float>(), 2.0f) << "the second value of that second is ignored";
    EXPECT_EQ(samples[1]["CreatedAt"], "2027-01-01 12:00:01");
    EXPECT_FLOAT_EQ(samples[1]["CurrentFPS"].get<float>(), 20.0f);
    EXPECT_TRUE(samples[1].contains("AverageFPS"));

    tracker.ClearWithoutSaving();
    EXPECT_EQ(tracker.sampleCount(), 0u);
    // Reading stores the on-get metrics into the current second first.
    EXPECT_EQ(tracker.GetTrackedData().size(), 1u);
}

TEST_F(PerformanceTrackerTest, EachTrackingTypeSamplesItsOwnMetrics) {
    // Keys and on-get flags are paired by position, so both follow the order in which the factory
    // lists the metrics. In the manual Fps row the average is not an on-get metric: it has to be
    // fed frame by frame, while the current value can be taken at the moment of reading.
    const struct {
        TrackingType type;
        SaveDataType save;
        std::vector<std::string> keys;
        std::vector<bool> onGet;
    } cases[] = {
        {TrackingType::Fps, SaveDataType::Periodic, {"AverageFPS", "CurrentFPS"}, {false, false}},
        {TrackingType::Fps, SaveDataType::Manual, {"AverageFPS", "CurrentFPS"}, {false, true}},
        {TrackingType::Battery, SaveDataType::Periodic, {"BatteryLevel", "BatteryStatus"}, {false, false}},
        {TrackingType::Battery, SaveDataType::Manual, {"BatteryLevel", "BatteryStatus"}, {true, true}},
        {TrackingType::System, SaveDataType::Periodic, {"GarbageCollectionCount", "AllocatedMemoryInBytes"}, {false, false}},
        {TrackingType::System, SaveDataType::Manual, {"GarbageCollectionCount", "AllocatedMemoryInBytes"}, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(beacon::TrackingTypeName(c.type)) + (c.save == SaveDataType::Manual ? " manual" : " periodic"));
        const beacon::MetricList metrics = BeaconPerformanceTrackerFactory::GetMetrics(c.type, c.save, 2.0f);
        ASSERT_EQ(metrics.size(), c.keys.size());
        for (size_t i = 0; i < metrics.size(); ++i) {
            EXPECT_EQ(metrics[i]->Key(), c.keys[i]);
            EXPECT_EQ(metrics[i]->IsOnGet(), c.onGet[i]) << c.keys[i];
        }
    }
    // Values outside the two enumerations give an empty list and no error, so such a tracker would
    // simply have nothing to sample.
    EXPECT_TRUE(BeaconPerformanceTrackerFactory::GetMetrics(TrackingType::Fps, static_cast<SaveDataType>(7), 1.0f).empty());
    EXPECT_TRUE(BeaconPerformanceTrackerFactory::GetMetrics(static_cast<TrackingType>(9), SaveDataType::Manual, 1.0f).empty());

    BeaconPerformanceTracker& battery = Create("battery", TrackingType::Battery, SaveDataType::Manual, 1.0f);
    const Json sample = battery.GetTrackedData().at(0);
    EXPECT_FLOAT_EQ(sample["BatteryLevel"].get<float>(), -1.0f) << "a desktop reports no battery";
    EXPECT_EQ(sample["BatteryStatus"], "Unknown");
    BeaconPerformanceTracker& system = Create("system", TrackingType::System, SaveDataType::Manual, 1.0f);
    EXPECT_EQ(system.GetTrackedData().at(0)["GarbageCollectionCount"], 0);
}

TEST_F(PerformanceTrackerTest, APeriodicTrackerSamplesOnRealTimeWhileTheGameIsPaused) {
    BeaconPerformanceTracker& tracker = Create("paused", TrackingType::Fps, SaveDataType::Periodic, 10.0f);
    harness.SetTimeScale(0.0f);
    // With an interval of 10 s, samples fall at about 10, 20 and 30 s, and the last 5 s do not
    // complete another one. Periodic Fps metrics are not on-get, so reading adds no fourth sample.
    Play(35.0, 0.1);
    const Json samples = tracker.GetTrackedData();
    ASSERT_EQ(samples.size(), 3u);
    for (const Json& sample : samples) {
        // Frames of 0.1 s give 1 / 0.1 = 10 frames per second. At a time scale of 0 the scaled
        // frame time is 0, and dividing by that would give infinity, so the metrics have to use
        // real time.
        const float average = sample["AverageFPS"].get<float>();
        EXPECT_TRUE(std::isfinite(average));
        EXPECT_NEAR(average, 10.0f, 0.01f);
        EXPECT_NEAR(sample["CurrentFPS"].get<float>(), 10.0f, 0.01f);
    }
}

TEST_F(PerformanceTrackerTest, FrameMetricsGuardFramesWithoutTime) {
    beacon::AverageFPSMetric average(beacon::MetricTiming::EveryFrame);
    beacon::CurrentFPSMetric current(beacon::MetricTiming::EveryFrame);
    beacon::CPUUsageMetric cpu;
    // Frames of zero length would lead to a division by zero. The frame rates must then be exactly
    // 0, while the processor usage depends on the machine and is just required to be finite and
    // not negative.
    harness.Step(3, 0.0);
    for (int i = 0; i < 3; ++i) average.Update(0.0f);
    current.Update(0.0f);
    cpu.Calculate();
    EXPECT_EQ(std::get<float>(average.CachedValue()), 0.0f);
    EXPECT_EQ(std::get<float>(current.CachedValue()), 0.0f);
    EXPECT_TRUE(std::isfinite(std::get<float>(cpu.CachedValue())));
    EXPECT_GE(std::get<float>(cpu.CachedValue()), 0.0f);
}

TEST_F(PerformanceTrackerTest, SceneCountsIncludeOrLeaveOutInactiveObjects) {
    // Counted first, because the scene may already hold objects of its own. If it held 1, the full
    // count becomes 3 and the active count 2, since the hidden object is left out of the latter.
    const int before = [] {
        beacon::SceneObjectCountMetric all;
        all.Calculate();
        return std::get<int>(all.CachedValue());
    }();
    engine::CreateGameObject("Shown");
    engine::CreateGameObject("Hidden").SetActive(false);
    beacon::SceneObjectCountMetric all;
    beacon::ActiveSceneObjectsCountMetric active;
    all.Calculate();
    active.Calculate();
    EXPECT_EQ(std::get<int>(all.CachedValue()), before + 2);
    EXPECT_EQ(std::get<int>(active.CachedValue()), before + 1);
}

TEST_F(PerformanceTrackerTest, TheFactoryKeepsOneTrackerPerIdAndForgetsDestroyedOnes) {
    BeaconPerformanceTracker& first = Create("dup", TrackingType::Fps, SaveDataType::Periodic, 1.0f);
    EXPECT_EQ(first.gameObject().name(), "Tracker_Fps_dup");
    BeaconPerformanceTracker& again = Create("dup", TrackingType::Battery, SaveDataType::Manual, 5.0f);
    // The second call returns the tracker that already has this id and ignores its own type, save
    // mode and interval. Callers who want other settings have to destroy the old tracker first.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.type, TrackingType::Fps) << "returned unchanged";
    EXPECT_TRUE(harness.HasLog(engine::LogType::Warning, "Tracker with ID 'dup' already exists. : Tracker_Fps_dup"));

    BeaconPerformanceTrackerFactory::DestroyTracker("dup");
    EXPECT_EQ(BeaconPerformanceTrackerFactory::GetTracker("dup"), nullptr);
    // The factory forgets the tracker at once, but its game object is removed by the engine in a
    // later step, so the scene is searched after this frame.
    harness.Step();
    EXPECT_EQ(harness.engine().activeScene().FindObject("Tracker_Fps_dup"), nullptr);
    BeaconPerformanceTrackerFactory::DestroyTracker("dup");
    EXPECT_TRUE(harness.HasLog(engine::LogType::Warning, "Tracker with ID 'dup' does not exist."));

    // A tracker whose scene went away counts as absent.
    Create("scene", TrackingType::Fps, SaveDataType::Periodic, 1.0f);
    harness.BuildScene([](engine::Scene&) {}, "Next");
    harness.Step();
    EXPECT_EQ(BeaconPerformanceTrackerFactory::GetTracker("scene"), nullptr);
}

TEST_F(PerformanceTrackerTest, TrackingOperationsSendSamplesToBeaconlyticsAndClearOrDestroy) {
    beacon::PerformanceTrackingClass tracking("BeaconProgression");
    tracking.PerformanceTrackingStart("ops", TrackingType::Fps, SaveDataType::Periodic, 1.0f);
    EXPECT_TRUE(harness.HasLog("BeaconProgression.ANALYTICS_PerformanceTrackingStart start for ops"));
    EXPECT_TRUE(harness.HasLog("BeaconProgression.ANALYTICS_PerformanceTrackingStart end for ops"));
    ASSERT_TRUE(tracking.IsTrackerExists("ops"));
    Play(3.0, 0.25);
    tracking.SaveMetrics("ops");

    // Three seconds at an interval of one second, together with the explicit save, leave three
    // samples, because a UTC second holds one at most. Passing false leaves them in the tracker
    // for the next read.
    const Json peek = tracking.PerformanceTrackingGetData("ops", false);
    EXPECT_EQ(peek.size(), 3u);
    EXPECT_TRUE(sent.empty()) << "reading without cleanup sends nothing";

    // Passing true sends the samples and then empties the tracker, which itself stays registered.
    // The caller gets the same samples that were sent.
    const Json taken = tracking.PerformanceTrackingGetData("ops", true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key, "Fps");
    EXPECT_EQ(sent[0].trackerName, "ops");
    EXPECT_EQ(sent[0].samples, taken);
    EXPECT_EQ(BeaconPerformanceTrackerFactory::GetTracker("ops")->sampleCount(), 0u);

    Play(2.0, 0.25);
    tracking.PerformanceTrackingEnd("ops");
    ASSERT_EQ(sent.size(), 2u);
    // Ending sends what has gathered since the last cleanup, here 2 seconds' worth, and then
    // destroys the tracker. The three samples sent earlier are not repeated.
    EXPECT_EQ(sent[1].samples.size(), 2u);
    EXPECT_FALSE(tracking.IsTrackerExists("ops"));

    EXPECT_TRUE(tracking.PerformanceTrackingGetData("ops", true).empty());
    EXPECT_TRUE(harness.HasLog("BeaconProgression.ANALYTICS_PerformanceTrackingGet: ops does not exist"));
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(PerformanceTrackerTest, NothingIsTrackedOnADevelopmentHost) {
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    beacon::PerformanceTrackingClass tracking("BeaconProgression");
    tracking.PerformanceTrackingStart("dev", TrackingType::Fps, SaveDataType::Manual, 1.0f);
    // On a development host this answers true although the factory holds no tracker, so do not
    // take it as a promise that GetTracker returns one.
    EXPECT_TRUE(tracking.IsTrackerExists("dev"));
    EXPECT_EQ(BeaconPerformanceTrackerFactory::GetTracker("dev"), nullptr);
    EXPECT_TRUE(tracking.PerformanceTrackingGetData("dev", true).empty());
    tracking.PerformanceTrackingEnd("dev");
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(harness.HasLog("ANALYTICS_PerformanceTracking"));
}
