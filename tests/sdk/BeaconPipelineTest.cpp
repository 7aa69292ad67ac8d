// The start-up pipeline: the order of its steps, their timing, and that it always ends, whatever the
// registered initialisers do.
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/MainThreadQueue.h"
#include "engine/Routine.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconConfigObject.h"
#include "sdk/BeaconEnvironment.h"
#include "tests/sdk/SdkTestSupport.h"

using beacon::Beacon;
using beacon::LoadingDictionaryKey;
using beacon::PrivacyBundle;

namespace {

// Fixture for the pipeline tests. The first Beacon::Instance() call creates the facade and starts
// the run, so a test has to fill its slots and attach its recorder before that call; SetUp itself
// only prepares the configuration.
class BeaconPipeline : public sdk_test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // One second is long enough for the 0.5 s waits of the well-behaved initialisers below and
        // short enough for the hanging ones to be given up on quickly.
        config.pipeline_stepTimeoutSeconds = 1.0f;
        // Only the address of the member is handed over, so config has to stay alive for as long
        // as the facade may read it.
        Beacon::BeaconConfigObject = &config;
    }

    // Creates the facade (which starts the pipeline) and steps until it has initialised.
    bool RunPipeline(double maxSeconds = 30) {
        Beacon& facade = Beacon::Instance();
        // The default bound of 30 s is ten times the length of an undisturbed run (about 3 s), so
        // reaching it means that the pipeline is stuck and not merely slow.
        return StepUntil([&] { return facade.Initialized; }, maxSeconds);
    }

    beacon::BeaconConfigObject config;
};

// Stands for a service that hangs. It hands control back every frame, so the engine goes on
// stepping, but it never finishes by itself: whoever waits for it must stop waiting on their own
// account.
engine::Routine WaitForever() {
    for (;;) co_await engine::NextFrame{};
}

TEST_F(BeaconPipeline, WithoutAdaptersReportsEveryStepInOrderInAboutThreeSeconds) {
    // The recorder has to exist before RunPipeline, because the very first event,
    // InitializationStart, is among the entries checked below.
    sdk_test::StepRecorder steps;
    ASSERT_TRUE(RunPipeline());
    // 30 waits of 0.1 s of game time, at most one frame late.
    EXPECT_NEAR(engine::Time::time(), 3.0, 1.0 / 60.0 + 1e-6);

    // Sub-steps are nested in their parents: GDPR and ATT lie between PrivacyStart and PrivacyEnd,
    // and the remote configuration lies inside Beaconlytics, so BeaconlyticsEnd follows
    // RemoteConfigEnd.
    const LoadingDictionaryKey order[] = {
        LoadingDictionaryKey::InitializationStart, LoadingDictionaryKey::PrivacyStart,
        LoadingDictionaryKey::PrivacyGdprStart,    LoadingDictionaryKey::PrivacyGdprEnd,
        LoadingDictionaryKey::PrivacyAttStart,     LoadingDictionaryKey::PrivacyAttEnd,
        LoadingDictionaryKey::PrivacyEnd,          LoadingDictionaryKey::SocialsStart,
        LoadingDictionaryKey::SocialsEnd,          LoadingDictionaryKey::BeaconlyticsStart,
        LoadingDictionaryKey::RemoteConfigStart,   LoadingDictionaryKey::RemoteConfigEnd,
        LoadingDictionaryKey::BeaconlyticsEnd,     LoadingDictionaryKey::AnalyticsStart,
        LoadingDictionaryKey::AnalyticsEnd,        LoadingDictionaryKey::AttributionStart,
        LoadingDictionaryKey::AttributionEnd,      LoadingDictionaryKey::MediationStart,
        LoadingDictionaryKey::MediationEnd,        LoadingDictionaryKey::InitializationEnd,
    };
    // Fatal on purpose: the loop runs over steps.seen but indexes order with the same i, so a 21st
    // entry would read past the end of the array.
    ASSERT_EQ(steps.seen.size(), 20u);
    for (size_t i = 0; i < steps.seen.size(); ++i) {
        // The expected text comes from the facade's own dictionary, so this proves the order but
        // not the wording. The literal descriptions after the loop pin the wording of three
        // entries.
        const beacon::LoadingEntry& entry = Beacon::LoadingDictionary(order[i]);
        EXPECT_EQ(steps.seen[i].progress, entry.Progress) << i;
        EXPECT_EQ(steps.seen[i].description, entry.Description) << i;
        // Twenty equal shares of 100: entry 0 reports 5, entry 10 reports 55 and entry 19 reports
        // 100.
        EXPECT_FLOAT_EQ(steps.seen[i].progress, 5.0f * static_cast<float>(i + 1)) << "strictly rising by 5";
    }
    EXPECT_EQ(steps.seen[10].description, "Remote Config - Start");
    EXPECT_EQ(steps.seen[12].description, "Beaconlytics - End");
    EXPECT_EQ(steps.seen.back().description, "Initialization - End");

    EXPECT_TRUE(h.HasLog("Beacon (singleton).AwakeImpl Initializing Beacon SDK"));
    // These ten methods are the ten start and end pairs of the order table. A count of exactly one
    // also catches a step that is run twice, which a plain search of the log would miss.
    for (const char* step : {"Initialize", "HandlePrivacy", "HandlePrivacyGdpr", "HandlePrivacyAtt", "HandleSocials",
                             "HandleBeaconlytics", "HandleRemoteConfigs", "HandleAnalytics", "HandleAttribution",
                             "HandleMediation"}) {
        EXPECT_EQ(h.CountLogs(fmt::format("Beacon (singleton).{} start", step)), 1u) << step;
        EXPECT_EQ(h.CountLogs(fmt::format("Beacon (singleton).{} end", step)), 1u) << step;
    }
    // Each step's stopwatch holds its body: the whole run is ~2.8 s, an empty privacy sub-step 0.1 s.
    EXPECT_NEAR(static_cast<double>(Beacon::StopwatchDictionary[0]), 2800.0, 20.0);
    // The stopwatches are keyed by the integer value of the enum, hence the cast, and hold
    // milliseconds: a 0.1 s wait reads about 100. The tolerance of 20 ms is a little more than one
    // frame of 1/60 s (16.7 ms).
    EXPECT_NEAR(static_cast<double>(Beacon::StopwatchDictionary[static_cast<int>(beacon::StopwatchDictionaryKey::PrivacyAtt)]),
                100.0, 20.0);
}

TEST_F(BeaconPipeline, FacadeIsOneSelfCreatedObjectNamedAfterItsType) {
    Beacon& first = Beacon::Instance();
    EXPECT_EQ(first.gameObject().name(), "Beacon (singleton)");
    // Compares addresses, so a second object with equal contents would fail here.
    EXPECT_EQ(&Beacon::Instance(), &first);
    EXPECT_EQ(&first.gameObject().scene(), &h.engine().persistentScene()) << "it survives scene loads";
}

// Every initialiser appends to the one list, so the final comparison checks the order across steps
// as well as within them, including whether a step waits for its asynchronous part.
TEST_F(BeaconPipeline, CallsTheRegisteredInitialisersInStepOrderWithThePrivacyBundle) {
    std::vector<std::string> calls;
    // The returned closures refer to the local calls vector and end up in static slots of Beacon,
    // so they must not be run once this test has returned. The text is kept as a pointer, which is
    // fine for the string literals passed in.
    const auto note = [&](const char* what) {
        return [&calls, what](const PrivacyBundle& bundle) {
            calls.push_back(what);
            EXPECT_EQ(bundle.getUserId(), "user-7");
            EXPECT_TRUE(bundle.getConsentByDpsTemplateIdOrName("any"));
        };
    };
    const auto noteAsync = [&](const char* what) {
        // The closure is a coroutine: its captures stay in the closure object and are not copied
        // into the coroutine frame, so the closure that was called must outlive the routine. The
        // bundle is taken by value because a parameter, unlike a referenced argument, is kept in
        // the frame across the wait.
        return [&calls, what](PrivacyBundle) -> engine::Routine {
            calls.push_back(what);
            // Half of the step time-out, so the routine really suspends and is still not skipped.
            co_await engine::WaitSeconds(0.5f);
            calls.push_back(std::string(what) + " done");
        };
    };
    Beacon::FuncPrivacyGetUserId = [] { return std::string("user-7"); };
    Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName = [](const std::string&) { return true; };
    Beacon::FuncPrivacyGdpr = [&](engine::Transform* transform) -> engine::Routine {
        calls.push_back("gdpr");
        EXPECT_EQ(transform, &Beacon::Instance().transform());
        // Needed although it does nothing visible: without a co_ keyword the lambda would be an
        // ordinary function that returns no Routine.
        co_return;
    };
    // Socials and the synchronous analytics take any number of listeners, added with Subscribe,
    // and asynchronous analytics are a list to append to. Attribution, mediation and Beaconlytics
    // have single slots, where an assignment replaces what was there.
    Beacon::ActionsSocialsInit.Subscribe(note("socials"));
    Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync = noteAsync("beaconlytics");
    Beacon::Beaconlytics.FunctionRemoteConfigsRefresh = [&]() -> engine::Routine {
        calls.push_back("remote config");
        co_return;
    };
    Beacon::ActionsAnalyticsInit.Subscribe(note("analytics"));
    Beacon::ActionsAnalyticsInitAsync.push_back(noteAsync("analytics async"));
    Beacon::ActionAttributionInit = note("attribution");
    Beacon::ActionMediationInit = note("mediation");
    Beacon::ActionMediationInitAsync = noteAsync("mediation async");

    ASSERT_TRUE(RunPipeline());
    // Within analytics and mediation the synchronous initialiser comes before the asynchronous
    // one. Each "done" stands before the next step's entry, which shows that the routine is
    // awaited; "remote config" follows "beaconlytics done" for the same reason.
    const std::vector<std::string> expected = {
        "gdpr",     "socials",         "beaconlytics",         "beaconlytics done", "remote config",
        "analytics", "analytics async", "analytics async done", "attribution",       "mediation",
        "mediation async", "mediation async done"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning, "step skipped"), 0u);
}

// Services are registered here so that a count of zero means they were passed over, not that there
// was nothing to call. The 20 reports and the 3 s stay as on a device, so a loading bar behaves
// the same.
TEST_F(BeaconPipeline, DevelopmentHostSkipsTheServicesButKeepsTheWaits) {
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    int called = 0;
    Beacon::FuncPrivacyGdpr = [&](engine::Transform*) -> engine::Routine {
        ++called;
        co_return;
    };
    Beacon::ActionsSocialsInit.Subscribe([&](const PrivacyBundle&) { ++called; });
    Beacon::ActionMediationInit = [&](const PrivacyBundle&) { ++called; };
    sdk_test::StepRecorder steps;
    ASSERT_TRUE(RunPipeline());
    EXPECT_EQ(called, 0);
    EXPECT_EQ(steps.seen.size(), 20u);
    EXPECT_NEAR(engine::Time::time(), 3.0, 1.0 / 60.0 + 1e-6);
}

// Each way a service can misbehave; the pipeline must always reach its end.
TEST_F(BeaconPipeline, AlwaysEndsWhateverTheInitialisersDo) {
    // Each install function fills one slot and runs only after the registry has been reset, so the
    // cases do not add up. The expected text need only be a part of the logged message.
    const struct {
        const char* what;
        std::function<void()> install;
        const char* expectedLog;  // a warning or error naming the step
    } cases[] = {
        {"a mediation initialisation that never reports",
         [] { Beacon::ActionMediationInitAsync = [](PrivacyBundle) { return WaitForever(); }; },
         "Beacon (singleton).HandleMediation: the service's initialisation did not finish within 1 s; step skipped"},
        {"a remote configuration request that hangs",
         [] { Beacon::Beaconlytics.FunctionRemoteConfigsRefresh = [] { return WaitForever(); }; },
         "Beacon (singleton).HandleRemoteConfigs: the service's initialisation did not finish"},
        {"a consent service that never answers (no dialog shown)",
         [] { Beacon::FuncPrivacyGdpr = [](engine::Transform*) { return WaitForever(); }; },
         "Beacon (singleton).HandlePrivacyGdpr: the service's initialisation did not finish"},
        {"an analytics initialiser that throws",
         [] { Beacon::ActionsAnalyticsInit.Subscribe([](const PrivacyBundle&) { throw std::runtime_error("boom"); }); },
         "boom"},
        {"an attribution initialiser that throws",
         [] { Beacon::ActionAttributionInit = [](const PrivacyBundle&) { throw std::runtime_error("attribution down"); }; },
         "Beacon (singleton).HandleAttribution: the initialiser threw: attribution down"},
        {"a routine factory that throws",
         [] {
             // There is no co_await in this lambda, so despite its return type it is a plain
             // function and throws during the call itself, before any routine exists to be run.
             Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync = [](PrivacyBundle) -> engine::Routine {
                 throw std::runtime_error("no session");
             };
         },
         "Beacon (singleton).HandleBeaconlytics: the initialiser threw: no session"},
        {"an asynchronous initialiser that throws after a while",
         [] {
             // The co_await makes this one a coroutine: the call succeeds and the exception
             // appears 0.2 s later, when the routine is resumed. Both paths need their own
             // handling in the pipeline.
             Beacon::ActionsAnalyticsInitAsync.push_back([](PrivacyBundle) -> engine::Routine {
                 co_await engine::WaitSeconds(0.2f);
                 throw std::runtime_error("dependencies missing");
             });
         },
         "dependencies missing"},
        {"a step listener that throws",
         [] { Beacon::OnSocialsInitializationStart.Subscribe([](float, const std::string&) { throw std::runtime_error("bad bar"); }); },
         "bad bar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Harness run;  // a fresh engine (and facade) per case
        // The order matters: reset first, then the configuration and the slot of this case, and
        // Instance() last because it starts the run.
        Beacon::ResetRegistry();
        Beacon::BeaconConfigObject = &config;
        c.install();
        Beacon& facade = Beacon::Instance();
        // The loop steps the local harness, not the fixture's, and is bounded by 20 s of unscaled
        // time, so a pipeline that never ends fails the expectation below instead of hanging the
        // test program.
        const double until = engine::Time::unscaledTime() + 20;
        while (!facade.Initialized && engine::Time::unscaledTime() < until) run.Step();
        EXPECT_TRUE(facade.Initialized);
        EXPECT_TRUE(run.HasLog(c.expectedLog));
        // The outermost routine must log its own end exactly once: a failing step may neither cut
        // it short nor make it run again.
        EXPECT_EQ(run.CountLogs("Beacon (singleton).Initialize end"), 1u);
    }
}

TEST_F(BeaconPipeline, AnAnswerFromAnotherThreadIsTakenOnTheMainThread) {
    std::atomic<bool> answered{false};
    std::thread::id answeredOn;
    std::thread worker;
    Beacon::ActionMediationInitAsync = [&](PrivacyBundle) -> engine::Routine {
        worker = std::thread([&] {
            // Post only queues the job from the worker; the flag is still unset when the thread
            // has been joined, so the routine has to wait for the main thread to run the job.
            engine::MainThreadQueue::Post([&] {
                answeredOn = std::this_thread::get_id();
                answered = true;
            });
        });
        // The answer is posted before the pipeline goes on: however slowly the thread starts, the
        // step's bound (game time, stepped fast here) cannot run out first and leave the job queued.
        worker.join();
        co_await engine::WaitUntil([&] { return answered.load(); });
    };
    ASSERT_TRUE(RunPipeline());
    // The test body steps the engine, so its own thread is the main thread, and the identifier
    // stored by the job must be the same.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning, "step skipped"), 0u);
}

TEST_F(BeaconPipeline, TheConsentDialogWaitingForThePlayerIsNotTimedOut) {
    bool answered = false;
    Beacon::FuncPrivacyGdpr = [&](engine::Transform*) -> engine::Routine {
        // Raised before the wait starts, since it is what tells a player who is thinking from a
        // service that hangs; WaitForever in the same slot, without this flag, is skipped after 1
        // s.
        Beacon::PrivacyDialogWaitingForPlayer = true;
        co_await engine::WaitUntil([&] { return answered; });
        Beacon::PrivacyDialogWaitingForPlayer = false;
    };
    sdk_test::StepRecorder steps;
    // Instance() is called directly instead of RunPipeline because the test has to look at the
    // pipeline half-way through.
    Beacon& facade = Beacon::Instance();
    h.StepSeconds(5.0);  // five times the step time-out
    // Guards the back() call on the next line, which is undefined on an empty vector.
    ASSERT_FALSE(steps.seen.empty());
    EXPECT_EQ(steps.seen.back().description, "Privacy - GDPR - Start");
    answered = true;
    ASSERT_TRUE(StepUntil([&] { return facade.Initialized; }));
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning, "step skipped"), 0u);
}

// Works on the static slots alone and creates no facade. Whatever nobody has answered counts as
// refused, and "-1" stands for an unknown user.
TEST_F(BeaconPipeline, EmptyPrivacySlotsGiveRefusedConsentAndNoUser) {
    const PrivacyBundle bundle = Beacon::MakePrivacyBundle();
    EXPECT_FALSE(bundle.getConsentByDpsTemplateIdOrName("bQTbuxnTb"));
    EXPECT_EQ(bundle.getUserId(), "-1");
    EXPECT_FALSE(bundle.getCcpaFlag());
    EXPECT_FALSE(bundle.getCoppaFlag());
    EXPECT_FALSE(bundle.getAttFlag());
    EXPECT_EQ(bundle.transform, nullptr) << "no facade yet";
}

}  // namespace
