// The Firebase adapter's asynchronous initialisation: events are dropped until the dependency check
// answers, the answer is handled on the main thread, a failure drops events for good, a check that
// never answers keeps the routine waiting; key sanitising.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "sdk/BeaconFirebase.h"
#include "tests/sdk/AnalyticsAdapterFixture.h"

using beacon::Beacon;
using beacon::BeaconFirebase;
using platform::FirebaseDependencyStatus;

namespace {

class BeaconFirebaseTest : public gk::test::AnalyticsAdapterTest {
protected:
    // Sets how the simulated service will answer, and must run before the routine is started. The
    // default delay of 200 ms falls between the two waits of the first test, 0.1 s and then
    // another 0.4 s.
    BeaconFirebase& Make(FirebaseDependencyStatus status, bool answers = true, int delayMs = 200) {
        BeaconFirebase& adapter = beacon::AddBeaconFirebase(*root);
        adapter.service().SetSettings({status, answers, delayMs});
        return adapter;
    }
    // Calls the first entry of the list instead of raising it, because the entry returns the
    // routine and the tests need its handle to see whether it still runs. This relies on the
    // adapter being the first one registered.
    engine::RoutineHandle Start(BeaconFirebase& adapter, const gk::test::PrivacyAnswers& answers) {
        return adapter.StartRoutine(Beacon::ActionsAnalyticsInitAsync.at(0)(answers.Bundle()));
    }
    static size_t EventCount(BeaconFirebase& adapter) { return adapter.service().recorder().RecordsOf("logEvent").size(); }
};

}  // namespace

TEST_F(BeaconFirebaseTest, DropsEventsUntilTheDependencyCheckAnsweredOnTheMainThread) {
    BeaconFirebase& adapter = Make(FirebaseDependencyStatus::Available);
    std::mutex mutex;
    std::vector<std::thread::id> userIdThreads;
    gk::test::PrivacyAnswers answers{{"uNl9XGnZC"}};
    beacon::PrivacyBundle bundle = answers.Bundle();
    // Replaces the bundle's user id getter with one that notes the calling thread. The lock is
    // there because a getter called from the service's worker would write the vector from another
    // thread.
    bundle.getUserId = [&] {
        std::lock_guard lock(mutex);
        userIdThreads.push_back(std::this_thread::get_id());
        return std::string("user-7");
    };
    const engine::RoutineHandle routine = adapter.StartRoutine(Beacon::ActionsAnalyticsInitAsync.at(0)(bundle));

    // 100 ms is less than the 200 ms delay, so the check is still open when the level start is
    // raised.
    harness.StepSeconds(0.1);
    Beacon::ActionsAnalyticsLevelStart.Raise(1);
    EXPECT_FALSE(adapter.initialized());
    EXPECT_EQ(EventCount(adapter), 0u) << "dropped before the check answered";
    // The handler's own log line is missing too, so the event is turned away before the handler
    // logs it, not just before it reaches the service.
    EXPECT_FALSE(harness.HasLog("BeaconFirebase.LevelStart"));

    harness.StepSeconds(0.4);
    // By now 0.5 s have been stepped, well past the 200 ms delay. ASSERT stops here because the
    // checks below mean nothing without a finished start.
    ASSERT_TRUE(adapter.initialized());
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(harness.HasLog("BeaconFirebase.InitializeAsync end"));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(userIdThreads.size(), 1u);
        EXPECT_EQ(userIdThreads[0], std::this_thread::get_id()) << "the answer is handled on the main thread";
    }
    // The service did its work on another thread. Without this check, the main-thread result above
    // could hold simply because no second thread was involved.
    EXPECT_NE(adapter.service().workerThreadId(), std::this_thread::get_id());
    std::vector<std::string> calls;
    for (const auto& r : adapter.service().recorder().Records()) calls.push_back(r["call"].get<std::string>());
    // The exact order matters: the dependency check comes before any other call to the service,
    // and the consent settings and user id follow its answer.
    EXPECT_EQ(calls, (std::vector<std::string>{"checkAndFixDependenciesAsync", "setUserProperty",
                                               "setAnalyticsCollectionEnabled", "setUserId", "defaultInstance"}));
    EXPECT_EQ(adapter.service().recorder().RecordsOf("setUserProperty").at(0)["value"], "YES");

    Beacon::ActionsAnalyticsLevelStart.Raise(2);
    // One event, not two: level 1 was dropped for good and not queued for sending once the start
    // had finished.
    EXPECT_EQ(EventCount(adapter), 1u);
}

TEST_F(BeaconFirebaseTest, AFailedCheckDropsEveryEventOfTheRun) {
    BeaconFirebase& adapter = Make(FirebaseDependencyStatus::UnavailableMissing);
    // The consent is listed and CCPA is set as well, so the test also covers CCPA overriding a
    // consent that was given.
    const gk::test::PrivacyAnswers answers{{"uNl9XGnZC"}, /*ccpa=*/true};
    const engine::RoutineHandle routine = Start(adapter, answers);
    harness.StepSeconds(1);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error,
                               "BeaconFirebase.InitializeAsync could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(harness.HasLog("BeaconFirebase.InitializeAsync end with error!"));
    EXPECT_FALSE(adapter.initialized());
    // CCPA withdraws the consent: collection off, no user id.
    EXPECT_FALSE(adapter.hasConsent());
    // The consent property is recorded even though the check failed, so the privacy choice reaches
    // the service on this path too. at(0) throws if there is no such record.
    EXPECT_EQ(adapter.service().recorder().RecordsOf("setUserProperty").at(0)["value"], "NO");
    EXPECT_TRUE(adapter.service().recorder().RecordsOf("setUserId").empty());

    Beacon::ActionsAnalyticsLevelFail.Raise(12);
    Beacon::ActionsAnalyticsCustomEvent.Raise("Daily", 1.0f);
    // Another second of frames gives an event that was held back the chance to show up before the
    // count is taken.
    harness.StepSeconds(1);
    EXPECT_EQ(EventCount(adapter), 0u);
}

TEST_F(BeaconFirebaseTest, ACheckThatNeverAnswersKeepsTheRoutineWaitingAndEventsDropped) {
    BeaconFirebase& adapter = Make(FirebaseDependencyStatus::Available, /*answers=*/false);
    const engine::RoutineHandle routine = Start(adapter, {});
    // 30 s is far beyond the 200 ms in which the service would otherwise answer, so a time-out
    // inside the adapter of up to that length would end the routine and fail the next check.
    harness.StepSeconds(30, 0.1);
    EXPECT_TRUE(routine.IsRunning()) << "the pipeline bounds this step, not the adapter";
    Beacon::ActionsAnalyticsLevelStart.Raise(1);
    EXPECT_EQ(EventCount(adapter), 0u);
}

TEST_F(BeaconFirebaseTest, OnADevelopmentHostTheRoutineEndsAtOnceWithoutACheck) {
    BeaconFirebase& adapter = Make(FirebaseDependencyStatus::Available);
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    const engine::RoutineHandle routine = Start(adapter, {});
    harness.Step();
    EXPECT_FALSE(routine.IsRunning());
    // No record at all: on a development host not even the dependency check is asked for.
    EXPECT_TRUE(adapter.service().recorder().Records().empty());
    // The synchronous entry point only reports an error here; starting goes through the routine.
    adapter.Initialize(gk::test::PrivacyAnswers{}.Bundle());
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "BeaconFirebase.Initialize is not supported"));
}

TEST(BeaconFirebaseKeys, SanitizingReplacesSpacesColonsAndDashes) {
    EXPECT_EQ(BeaconFirebase::SanitizeKey("Ads:Gameplay:Revive:Rewarded"), "Ads_Gameplay_Revive_Rewarded");
    // A space and a dash in one key: both turn into underscores, while letters and digits stay as
    // they are.
    EXPECT_EQ(BeaconFirebase::SanitizeKey("Daily Claimed-1"), "Daily_Claimed_1");
    EXPECT_EQ(BeaconFirebase::SanitizeKey(""), "");
    EXPECT_EQ(BeaconFirebase::SanitizeKey("plain_key"), "plain_key");
}
