// The start-up pipeline: the order of its steps, their timing, and that it always ends, whatever the
// registered initialisers do.
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/MainThreadQueue.h"
#include "engine/Routine.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconConfigObject.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconInitializer.h"
#include "tests/sdk/SdkTestSupport.h"

using beacon::Beacon;
using beacon::LoadingDictionaryKey;
using beacon::PrivacyBundle;

namespace {

class BeaconPipeline : public sdk_test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        config.pipeline_stepTimeoutSeconds = 1.0f;
        Beacon::BeaconConfigObject = &config;
    }

    // Creates the facade (which starts the pipeline) and steps until it has initialised.
    bool RunPipeline(double maxSeconds = 30) {
        Beacon& facade = Beacon::Instance();
        return StepUntil([&] { return facade.Initialized; }, maxSeconds);
    }

    beacon::BeaconConfigObject config;
};

engine::Routine WaitForever() {
    for (;;) co_await engine::NextFrame{};
}

// The five slots whose routine the pipeline waits for, each filled with `make`'s routine.
void RegisterEveryAsynchronousSlot(const std::function<engine::Routine()>& make) {
    Beacon::FuncPrivacyGdpr = [make](engine::Transform*) { return make(); };
    Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync = [make](PrivacyBundle) { return make(); };
    Beacon::Beaconlytics.FunctionRemoteConfigsRefresh = [make] { return make(); };
    Beacon::ActionsAnalyticsInitAsync.push_back([make](PrivacyBundle) { return make(); });
    Beacon::ActionMediationInitAsync = [make](PrivacyBundle) { return make(); };
}

// Stand-ins that answer from a worker thread, as the real services do. The step bounds run on the
// harness's clock, which is far ahead of real time, so the tests join the workers after every frame:
// each answer is then queued by the next frame however the threads happen to be scheduled.
class WorkerAnswers {
public:
    WorkerAnswers() = default;
    WorkerAnswers(const WorkerAnswers&) = delete;
    WorkerAnswers& operator=(const WorkerAnswers&) = delete;
    ~WorkerAnswers() { JoinStarted(); }

    // Ends once its answer, posted by a new worker thread, has been taken on the main thread.
    engine::Routine Answer() {
        auto answered = std::make_shared<std::atomic<bool>>(false);
        workers_.emplace_back([this, answered] {
            engine::MainThreadQueue::Post([this, answered] {
                if (std::this_thread::get_id() == mainThread_) ++takenOnMainThread;
                *answered = true;
            });
        });
        co_await engine::WaitUntil([&answered] { return answered->load(); });
    }
    void JoinStarted() {
        for (std::thread& worker : workers_)
            if (worker.joinable()) worker.join();
    }
    size_t started() const { return workers_.size(); }

    int takenOnMainThread = 0;

private:
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<std::thread> workers_;
};

TEST_F(BeaconPipeline, WithoutAdaptersReportsEveryStepInOrderInAboutThreeSeconds) {
    sdk_test::StepRecorder steps;
    ASSERT_TRUE(RunPipeline());
    // Of the run's 30 waits of 0.1 s, 29 come before Initialized is set; the last follows the end event.
    EXPECT_NEAR(engine::Time::time(), 2.9, 1.0 / 60.0 + 1e-6);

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
    ASSERT_EQ(steps.seen.size(), 20u);
    for (size_t i = 0; i < steps.seen.size(); ++i) {
        const beacon::LoadingEntry& entry = Beacon::LoadingDictionary(order[i]);
        EXPECT_EQ(steps.seen[i].progress, entry.Progress) << i;
        EXPECT_EQ(steps.seen[i].description, entry.Description) << i;
        EXPECT_FLOAT_EQ(steps.seen[i].progress, 5.0f * static_cast<float>(i + 1)) << "strictly rising by 5";
    }
    // Game time of each event in tenths of a second: where the waits of nested steps fall.
    const int tenths[] = {0, 2, 3, 5, 6, 8, 9, 10, 12, 13, 15, 17, 18, 19, 21, 22, 24, 25, 27, 29};
    for (size_t i = 0; i < steps.seen.size(); ++i)
        EXPECT_NEAR(steps.seen[i].gameTime, tenths[i] / 10.0, 1.0 / 60.0 + 1e-6) << steps.seen[i].description;
    EXPECT_EQ(steps.seen[10].description, "Remote Config - Start");
    EXPECT_EQ(steps.seen[12].description, "Beaconlytics - End");
    EXPECT_EQ(steps.seen.back().description, "Initialization - End");

    EXPECT_TRUE(h.HasLog("Beacon (singleton).AwakeImpl Initializing Beacon SDK"));
    for (const char* step : {"Initialize", "HandlePrivacy", "HandlePrivacyGdpr", "HandlePrivacyAtt", "HandleSocials",
                             "HandleBeaconlytics", "HandleRemoteConfigs", "HandleAnalytics", "HandleAttribution",
                             "HandleMediation"}) {
        EXPECT_EQ(h.CountLogs(fmt::format("Beacon (singleton).{} start", step)), 1u) << step;
        EXPECT_EQ(h.CountLogs(fmt::format("Beacon (singleton).{} end", step)), 1u) << step;
    }
    // Each step's stopwatch holds its body: the whole run is ~2.8 s, an empty privacy sub-step 0.1 s.
    EXPECT_NEAR(static_cast<double>(Beacon::StopwatchDictionary[0]), 2800.0, 20.0);
    EXPECT_NEAR(static_cast<double>(Beacon::StopwatchDictionary[static_cast<int>(beacon::StopwatchDictionaryKey::PrivacyAtt)]),
                100.0, 20.0);
}

TEST_F(BeaconPipeline, FacadeIsOneSelfCreatedObjectNamedAfterItsType) {
    Beacon& first = Beacon::Instance();
    EXPECT_EQ(first.gameObject().name(), "Beacon (singleton)");
    EXPECT_EQ(&Beacon::Instance(), &first);
    EXPECT_EQ(&first.gameObject().scene(), &h.engine().persistentScene()) << "it survives scene loads";
}

TEST_F(BeaconPipeline, CallsTheRegisteredInitialisersInStepOrderWithThePrivacyBundle) {
    std::vector<std::string> calls;
    const auto note = [&](const char* what) {
        return [&calls, what](const PrivacyBundle& bundle) {
            calls.push_back(what);
            EXPECT_EQ(bundle.getUserId(), "user-7");
            EXPECT_TRUE(bundle.getConsentByDpsTemplateIdOrName("any"));
        };
    };
    const auto noteAsync = [&](const char* what) {
        return [&calls, what](PrivacyBundle) -> engine::Routine {
            calls.push_back(what);
            co_await engine::WaitSeconds(0.5f);
            calls.push_back(std::string(what) + " done");
        };
    };
    Beacon::FuncPrivacyGetUserId = [] { return std::string("user-7"); };
    Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName = [](const std::string&) { return true; };
    Beacon::FuncPrivacyGdpr = [&](engine::Transform* transform) -> engine::Routine {
        calls.push_back("gdpr");
        EXPECT_EQ(transform, &Beacon::Instance().transform());
        co_return;
    };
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
    const std::vector<std::string> expected = {
        "gdpr",     "socials",         "beaconlytics",         "beaconlytics done", "remote config",
        "analytics", "analytics async", "analytics async done", "attribution",       "mediation",
        "mediation async", "mediation async done"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning, "step skipped"), 0u);
}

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
    EXPECT_NEAR(engine::Time::time(), 2.9, 1.0 / 60.0 + 1e-6) << "the same waits as on a device";
}

// Each way a service can misbehave; the pipeline must always reach its end.
TEST_F(BeaconPipeline, AlwaysEndsWhateverTheInitialisersDo) {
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
             Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync = [](PrivacyBundle) -> engine::Routine {
                 throw std::runtime_error("no session");
             };
         },
         "Beacon (singleton).HandleBeaconlytics: the initialiser threw: no session"},
        {"an asynchronous initialiser that throws after a while",
         [] {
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
        Beacon::ResetRegistry();
        Beacon::BeaconConfigObject = &config;
        c.install();
        Beacon& facade = Beacon::Instance();
        const double until = engine::Time::unscaledTime() + 20;
        while (!facade.Initialized && engine::Time::unscaledTime() < until) run.Step();
        EXPECT_TRUE(facade.Initialized);
        EXPECT_TRUE(run.HasLog(c.expectedLog));
        EXPECT_EQ(run.CountLogs("Beacon (singleton).Initialize end"), 1u);
    }
}

TEST_F(BeaconPipeline, AnAnswerFromAnotherThreadIsTakenOnTheMainThread) {
    WorkerAnswers answers;
    RegisterEveryAsynchronousSlot([&] { return answers.Answer(); });
    Beacon& facade = Beacon::Instance();
    ASSERT_TRUE(StepUntil([&] {
        answers.JoinStarted();
        return facade.Initialized;
    }));
    EXPECT_EQ(answers.started(), 5u) << "consent, Beaconlytics, remote configuration, analytics, mediation";
    EXPECT_EQ(answers.takenOnMainThread, 5);
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning, "step skipped"), 0u);
}

// The bootstrap scene as the game builds it, with stand-ins in every slot that all misbehave the
// same way: the initializer still hands over to the entry scene, and the log names each step that
// gave up on its service.
TEST_F(BeaconPipeline, TheBootstrapAlwaysReachesTheEntryScene) {
    const auto failing = [](const char* what) {
        return [what](auto&&...) -> engine::Routine { throw std::runtime_error(what); };
    };
    const struct {
        const char* what;
        std::function<void(WorkerAnswers&)> install;
        std::vector<std::string> expectedLogs;
        size_t skipped;  // steps that timed out
    } cases[] = {
        {"no service at all", [](WorkerAnswers&) {}, {}, 0},
        {"every service fails",
         [&](WorkerAnswers&) {
             Beacon::FuncPrivacyGdpr = failing("no consent");
             Beacon::ActionsSocialsInit.Subscribe(
                 [](const PrivacyBundle&) { throw std::runtime_error("socials down"); });
             Beacon::Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync = failing("no session");
             Beacon::Beaconlytics.FunctionRemoteConfigsRefresh = failing("no remote values");
             Beacon::ActionsAnalyticsInit.Subscribe(
                 [](const PrivacyBundle&) { throw std::runtime_error("analytics down"); });
             Beacon::ActionsAnalyticsInitAsync.push_back(failing("dependencies missing"));
             Beacon::ActionAttributionInit = [](const PrivacyBundle&) { throw std::runtime_error("attribution down"); };
             Beacon::ActionMediationInit = [](const PrivacyBundle&) { throw std::runtime_error("mediation down"); };
             Beacon::ActionMediationInitAsync = failing("no mediation");
         },
         {"HandlePrivacyGdpr: the initialiser threw: no consent", "socials down",
          "HandleBeaconlytics: the initialiser threw: no session",
          "HandleRemoteConfigs: the initialiser threw: no remote values", "analytics down",
          "HandleAnalytics: the initialiser threw: dependencies missing",
          "HandleAttribution: the initialiser threw: attribution down",
          "HandleMediation: the initialiser threw: mediation down",
          "HandleMediation: the initialiser threw: no mediation"},
         0},
        {"every service hangs past its bound", [](WorkerAnswers&) { RegisterEveryAsynchronousSlot(WaitForever); },
         {"HandlePrivacyGdpr: the service's initialisation did not finish within 1 s; step skipped",
          "HandleBeaconlytics: the service's initialisation did not finish within 1 s; step skipped",
          "HandleRemoteConfigs: the service's initialisation did not finish within 1 s; step skipped",
          "HandleAnalytics: the service's initialisation did not finish within 1 s; step skipped",
          "HandleMediation: the service's initialisation did not finish within 1 s; step skipped"},
         5},
        {"every service answers from another thread",
         [](WorkerAnswers& answers) { RegisterEveryAsynchronousSlot([&answers] { return answers.Answer(); }); }, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerAnswers answers;
        engine::Harness run;  // a fresh engine (and facade) per case
        Beacon::ResetRegistry();
        engine::MainThreadQueue::Clear();
        c.install(answers);
        sdk_test::StepRecorder steps;
        run.engine().RegisterScene(0, "Bootstrap", [this](engine::Scene& scene) {
            auto& initializer = scene.CreateObject("BeaconInitializer").AddComponent<beacon::BeaconInitializer>();
            initializer.beaconConfigObject = &config;
        });
        run.engine().RegisterScene(1, "Entry", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
        run.engine().LoadSceneNow(0);
        const double until = engine::Time::unscaledTime() + 30;
        while (run.engine().activeScene().name() != "Entry" && engine::Time::unscaledTime() < until) {
            answers.JoinStarted();
            run.Step();
        }
        EXPECT_EQ(run.engine().activeScene().name(), "Entry");
        ASSERT_TRUE(Beacon::Exists());
        EXPECT_TRUE(Beacon::Instance().Initialized);
        ASSERT_EQ(steps.seen.size(), 20u) << "every step reported, none twice";
        EXPECT_EQ(steps.seen.back().description, "Initialization - End");
        for (const std::string& log : c.expectedLogs) EXPECT_TRUE(run.HasLog(log)) << log;
        EXPECT_EQ(run.CountLogs(engine::LogType::Warning, "step skipped"), c.skipped);
        EXPECT_EQ(answers.takenOnMainThread, static_cast<int>(answers.started()));
    }
}

TEST_F(BeaconPipeline, TheConsentDialogWaitingForThePlayerIsNotTimedOut) {
    bool answered = false;
    Beacon::FuncPrivacyGdpr = [&](engine::Transform*) -> engine::Routine {
        Beacon::PrivacyDialogWaitingForPlayer = true;
        co_await engine::WaitUntil([&] { return answered; });
        Beacon::PrivacyDialogWaitingForPlayer = false;
    };
    sdk_test::StepRecorder steps;
    Beacon& facade = Beacon::Instance();
    h.StepSeconds(5.0);  // five times the step time-out
    ASSERT_FALSE(steps.seen.empty());
    EXPECT_EQ(steps.seen.back().description, "Privacy - GDPR - Start");
    answered = true;
    ASSERT_TRUE(StepUntil([&] { return facade.Initialized; }));
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning, "step skipped"), 0u);
}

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
