// The Firebase stand-in: its dependency check answers from the worker in the frame that its delay
// falls due in, with the configured status or never; events keep their parameters' types.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/headless/Harness.h"
#include "platform/FirebaseAnalyticsService.h"

using platform::FirebaseAnalyticsService;
using platform::FirebaseDependencyStatus;
using platform::FirebaseSettings;

namespace {

// Filled in on the worker and read by the test, both under the mutex. An empty status means that
// no answer has come yet.
struct CheckAnswer {
    std::mutex mutex;
    std::optional<FirebaseDependencyStatus> status;
    std::thread::id thread;
    uint64_t frame = 0;

    // The callback keeps a pointer to this object and a reference to the harness, so both must
    // still exist when it is called.
    FirebaseAnalyticsService::DependencyCallback Recorder(const engine::Harness& harness) {
        return [this, &harness](FirebaseDependencyStatus answer) {
            std::lock_guard lock(mutex);
            status = answer;
            thread = std::this_thread::get_id();
            frame = const_cast<engine::Harness&>(harness).engine().time().frameCount;  // the main thread waits meanwhile
        };
    }
};

}  // namespace

TEST(FirebaseAnalyticsService, DependencyCheckAnswersFromTheWorkerWhenItsDelayIsDue) {
    // Two different statuses show that the configured one is passed through and not a fixed value.
    for (FirebaseDependencyStatus configured :
         {FirebaseDependencyStatus::Available, FirebaseDependencyStatus::UnavailableMissing}) {
        engine::Harness harness;
        harness.BuildScene([](engine::Scene&) {});
        FirebaseAnalyticsService service(FirebaseSettings{configured, true, 100});
        CheckAnswer answer;
        harness.Step(1, 0.01);  // the check is asked at real time 0.01
        service.CheckAndFixDependenciesAsync(answer.Recorder(harness));
        // The clock stands at 0.01 s after frame 1 and at 0.10 s after frame 10. The answer is due
        // at 0.11 s, which frame 11 reaches.
        harness.Step(9, 0.01);  // up to 0.10: not yet due
        {
            // The inner block releases the lock before the next Step. The worker needs this mutex
            // to answer while the main thread waits for it, so holding it would block both.
            std::lock_guard lock(answer.mutex);
            EXPECT_FALSE(answer.status.has_value());
        }
        // Runs frames 11 and 12; the recorded frame number shows that the answer came in the first
        // of them.
        harness.Step(2, 0.01);
        std::lock_guard lock(answer.mutex);
        // Ends the test here if nothing came, because reading an empty optional is undefined.
        ASSERT_TRUE(answer.status.has_value());
        EXPECT_EQ(*answer.status, configured);
        EXPECT_EQ(answer.frame, 11u) << "given in the first frame at or after 0.01 + 0.1 s";
        EXPECT_NE(answer.thread, std::this_thread::get_id());
        EXPECT_EQ(answer.thread, service.workerThreadId());
        EXPECT_EQ(service.recorder().RecordsOf("checkAndFixDependenciesAsync").at(0)["answer"],
                  platform::FirebaseDependencyStatusName(configured));
    }
}

TEST(FirebaseAnalyticsService, DependencyCheckThatNeverAnswers) {
    engine::Harness harness;
    harness.BuildScene([](engine::Scene&) {});
    // The delay is 0, so it is the false flag alone that keeps the answer away during the 50
    // frames below.
    FirebaseAnalyticsService service(FirebaseSettings{FirebaseDependencyStatus::Available, false, 0});
    CheckAnswer answer;
    service.CheckAndFixDependenciesAsync(answer.Recorder(harness));
    harness.StepSeconds(5, 0.1);
    std::lock_guard lock(answer.mutex);
    EXPECT_FALSE(answer.status.has_value());
    EXPECT_EQ(service.recorder().RecordsOf("checkAndFixDependenciesAsync").at(0)["answer"], "never");
}

TEST(FirebaseAnalyticsService, EventsKeepTheirParameterTypesAndTheCollectionSwitch) {
    // No harness is built here: events are recorded at once, without any frame running.
    FirebaseAnalyticsService service;
    service.SetAnalyticsCollectionEnabled(false);
    // The explicit int64_t and std::string fix the type under which each value is passed.
    service.LogEvent("beacon_game_economy_Earned_Soft_Currency",
                     {{"amount", int64_t{25}}, {"type", std::string("Gold")}, {"ratio", 0.5}});
    const auto event = service.recorder().RecordsOf("logEvent").at(0);
    // In the dumped text a number that had become a string would show quotes, and the parameters
    // must keep the order they were given in.
    EXPECT_EQ(event["parameters"].dump(), R"({"amount":25,"type":"Gold","ratio":0.5})");
    EXPECT_EQ(event["collectionEnabled"], false);
}
