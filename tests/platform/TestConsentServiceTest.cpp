// The local consent service: the first layer in the window and its automatic answer headless, the
// stored answer on later launches, the error and hang modes, and answers from the worker thread at
// a frame fixed by the frames' times.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/TestConsentLayer.h"
#include "platform/TestConsentService.h"
#include "tests/common/ScopedDataDirectory.h"

using platform::ConsentReadyStatus;
using platform::ConsentUserResponse;
using platform::TestConsentAnswer;
using platform::TestConsentLayer;
using platform::TestConsentMode;
using platform::TestConsentPresentation;
using platform::TestConsentService;
using platform::TestConsentSettings;

namespace {

// What one callback of the service delivered, and on which thread and frame.
template <class T>
struct Delivery {
    // Empty until the callback has run, which is how Arrived() tells whether something came.
    std::optional<T> value;
    std::thread::id thread;
    uint64_t frame = 0;
};

class TestConsentServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        harness.BuildScene([](engine::Scene&) {}, "Bootstrap");
    }

    // The first member, so it is set up before the harness and removed after it.
    gk::test::ScopedDataDirectory data;
    engine::Harness harness;
    engine::TouchScript fingers{harness};
    // One mutex guards all three deliveries. The tests read their fields without it, but only
    // after Arrived() has taken the lock and seen the value, so the worker's writes are visible by
    // then.
    std::mutex mutex;
    Delivery<ConsentReadyStatus> ready;
    Delivery<std::string> error;
    Delivery<ConsentUserResponse> dismissed;

    // The defaults give the headless case: no layer on screen and every consent accepted.
    static TestConsentSettings Settings(TestConsentPresentation presentation = TestConsentPresentation::Automatic,
                                        TestConsentAnswer answer = TestConsentAnswer::AcceptAll) {
        TestConsentSettings settings;
        settings.presentation = presentation;
        settings.automaticAnswer = answer;
        // At 1/60 s frames this is six frames, and the 0.2 s that the tests step is enough to get
        // past it.
        settings.answerDelayMs = 100;
        return settings;
    }

    // Makes a callback for any of the three deliveries; it notes the thread and the frame in which
    // it runs, not those in which it was made.
    template <class T>
    auto Recorder(Delivery<T>& into) {
        return [this, &into](const T& value) {
            std::lock_guard lock(mutex);
            into.value = value;
            into.thread = std::this_thread::get_id();
            into.frame = harness.engine().time().frameCount;
        };
    }
    template <class T>
    bool Arrived(const Delivery<T>& delivery) {
        std::lock_guard lock(mutex);
        return delivery.value.has_value();
    }

    // Hands over both callbacks each time, so a test can also check that the other one stayed
    // silent.
    TestConsentService& Initialize(TestConsentService& service) {
        service.initialize(Recorder(ready), Recorder(error));
        return service;
    }
    // Destroys the service's object, as a finished run does.
    void Close(TestConsentService& service) {
        // The object goes only with the next frame, hence the Step. After Close the reference to
        // the service is dangling, so anything still needed from it must be copied first.
        engine::Destroy(&service.gameObject());
        harness.Step();
    }
};

}  // namespace

TEST_F(TestConsentServiceTest, AnswersFromItsWorkerInTheFrameWhoseTimeReachesTheDelay) {
    TestConsentService& service = Initialize(TestConsentService::Create(Settings()));
    EXPECT_FALSE(Arrived(ready)) << "never inside the call";
    // 100 ms at 1/60 s frames: frame 6 reaches 0.1 s of real time.
    harness.Step(5);
    EXPECT_FALSE(Arrived(ready));
    harness.Step(1);
    ASSERT_TRUE(Arrived(ready));
    EXPECT_EQ(ready.frame, 6u);
    EXPECT_EQ(ready.thread, service.workerThreadId());
    EXPECT_NE(ready.thread, std::this_thread::get_id());
    // The store holds no answer yet, so the player has to be asked.
    EXPECT_TRUE(ready.value->shouldCollectConsent);
    // Before the player answered, nothing is given but the essential services (none here).
    ASSERT_EQ(ready.value->consents.size(), 6u);
    for (const auto& consent : ready.value->consents) EXPECT_FALSE(consent.status) << consent.templateId;
    // The user id exists before any answer does.
    EXPECT_FALSE(service.controllerId().empty());
}

TEST_F(TestConsentServiceTest, TheAutomaticAnswerIsStoredAndGivenFromTheStoreOnTheNextLaunch) {
    TestConsentService& first = Initialize(TestConsentService::Create(Settings(TestConsentPresentation::Automatic,
                                                                               TestConsentAnswer::AcceptAll)));
    harness.StepSeconds(0.2);
    ASSERT_TRUE(Arrived(ready));
    first.showFirstLayer(Recorder(dismissed));
    EXPECT_EQ(first.layer(), nullptr) << "nothing on screen headless";
    harness.StepSeconds(0.2);
    ASSERT_TRUE(Arrived(dismissed));
    EXPECT_EQ(dismissed.thread, first.workerThreadId());
    for (const auto& consent : dismissed.value->consents) EXPECT_TRUE(consent.status) << consent.templateId;
    // Copied because the service is destroyed below, and the next launch must come up with the
    // same id.
    const std::string id = first.controllerId();
    EXPECT_EQ(dismissed.value->controllerId, id);
    EXPECT_TRUE(engine::Preferences::HasKey(TestConsentService::PREFERENCE_KEY));
    Close(first);

    // The next launch: the answer (and the user id) come from the store, whatever the automatic answer.
    data.Reopen();
    // Clears what the first launch delivered; otherwise Arrived() would be true at once.
    ready = {};
    // Set to refuse this time, so accepted consents can only have come from the store.
    Initialize(TestConsentService::Create(Settings(TestConsentPresentation::Automatic, TestConsentAnswer::RefuseAll)));
    harness.StepSeconds(0.2);
    ASSERT_TRUE(Arrived(ready));
    EXPECT_FALSE(ready.value->shouldCollectConsent);
    for (const auto& consent : ready.value->consents) EXPECT_TRUE(consent.status) << consent.templateId;
    EXPECT_EQ(harness.engine().FindObjectOfType<TestConsentService>()->controllerId(), id);
}

TEST_F(TestConsentServiceTest, AStoredAnswerThatNoLongerFitsTheConfigurationAsksAgain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(TestConsentSettings&);
        const char* stored;  // replaces the stored text when set
    };
    // The first three cases keep a good stored answer and change the configuration under it; the
    // last two keep the configuration and spoil the stored text, once as a whole and once in the
    // type of a single field.
    const Case cases[] = {
        {"a service's version changed", [](TestConsentSettings& s) { s.services[2].version = "2.0.0"; }, nullptr},
        {"a service was added", [](TestConsentSettings& s) { s.services.push_back({"NewOne", "Newcomer"}); }, nullptr},
        {"another configuration", [](TestConsentSettings& s) { s.settingsId = "other"; }, nullptr},
        {"the stored text is not JSON", [](TestConsentSettings&) {}, "{not json"},
        {"the stored status is not a flag", [](TestConsentSettings&) {},
         R"({"settingsId":"gridkeep-local","consents":[{"templateId":"bQTbuxnTb","version":"1.0.0","status":"yes"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, so it does not see the answer of the one before.
        engine::Preferences::DeleteAll();
        TestConsentService& first = TestConsentService::Create(Settings());
        // The automatic answer is stored inside this call. Close runs only one frame, too few for
        // the 100 ms callback, and yet the key must be there afterwards.
        first.showFirstLayer([](const ConsentUserResponse&) {});
        Close(first);
        // An empty store would also make the service ask again, so without this check the cases
        // could pass for the wrong reason.
        ASSERT_TRUE(engine::Preferences::HasKey(TestConsentService::PREFERENCE_KEY));
        if (c.stored) engine::Preferences::SetString(TestConsentService::PREFERENCE_KEY, c.stored);

        TestConsentSettings changed = Settings();
        c.change(changed);
        ready = {};
        TestConsentService& second = Initialize(TestConsentService::Create(changed));
        harness.StepSeconds(0.2);
        ASSERT_TRUE(Arrived(ready));
        // In the same way as on a first launch, a stored answer that does not fit is set aside and
        // the start still ends in the ready callback, not in an error.
        EXPECT_TRUE(ready.value->shouldCollectConsent);
        Close(second);
    }
}

TEST_F(TestConsentServiceTest, TheWindowLayerWaitsForThePlayersTapAndKeepsEssentialServicesOn) {
    TestConsentSettings settings = Settings(TestConsentPresentation::Window);
    // One essential service among the six shows the difference between it and those the player can
    // refuse.
    settings.services[0].isEssential = true;
    TestConsentService& service = TestConsentService::Create(settings);
    service.showFirstLayer(Recorder(dismissed));

    TestConsentLayer* layer = TestConsentLayer::Current();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(service.layer(), layer);
    engine::GameObject& root = layer->gameObject();
    EXPECT_EQ(root.name(), TestConsentLayer::OBJECT_NAME);
    EXPECT_EQ(&root.scene(), &harness.engine().persistentScene()) << "survives scene loads";
    EXPECT_EQ(root.GetComponent<engine::Canvas>()->sortingOrder(), TestConsentLayer::SORTING_ORDER);
    EXPECT_EQ(layer->titleText->text(), "Your privacy");
    EXPECT_NE(layer->servicesText->text().find("GameAnalytics  (always on)"), std::string::npos);
    EXPECT_NE(layer->servicesText->text().find("Beaconlytics"), std::string::npos);

    // 30 s is far beyond the 100 ms delay, so that delay can only begin with the player's tap.
    harness.StepSeconds(30.0);
    EXPECT_FALSE(Arrived(dismissed)) << "the layer waits as long as the player does";

    engine::Rect refuse;
    ASSERT_TRUE(TestConsentLayer::FindButtonRect(TestConsentAnswer::RefuseAll, refuse));
    fingers.Tap(refuse.center());
    // The layer closes at the tap itself; the callback follows after the delay.
    EXPECT_EQ(TestConsentLayer::Current(), nullptr);
    harness.StepSeconds(0.2);
    ASSERT_TRUE(Arrived(dismissed));
    EXPECT_EQ(dismissed.thread, service.workerThreadId());
    const auto& consents = dismissed.value->consents;
    ASSERT_EQ(consents.size(), 6u);
    EXPECT_TRUE(consents[0].status) << "an essential service cannot be refused";
    // Starts at 1 because service 0 is the essential one checked above.
    for (size_t i = 1; i < consents.size(); ++i) EXPECT_FALSE(consents[i].status) << consents[i].templateId;
    EXPECT_EQ(harness.engine().persistentScene().FindObject(TestConsentLayer::OBJECT_NAME), nullptr);
}

TEST_F(TestConsentServiceTest, TheAcceptButtonGivesEveryConsent) {
    // The window presentation ignores the automatic answer, so only the tapped button decides.
    TestConsentService& service = TestConsentService::Create(Settings(TestConsentPresentation::Window));
    service.showFirstLayer(Recorder(dismissed));
    engine::Rect accept;
    ASSERT_TRUE(TestConsentLayer::FindButtonRect(TestConsentAnswer::AcceptAll, accept));
    fingers.Tap(accept.center());
    harness.StepSeconds(0.2);
    ASSERT_TRUE(Arrived(dismissed));
    for (const auto& consent : dismissed.value->consents) EXPECT_TRUE(consent.status) << consent.templateId;
}

TEST_F(TestConsentServiceTest, ErrorModeCallsOnlyTheErrorCallbackAndHangModeNeverAnswers) {
    TestConsentSettings failing = Settings();
    failing.mode = TestConsentMode::Error;
    failing.errorMessage = "settings id unknown";
    TestConsentService& broken = Initialize(TestConsentService::Create(failing));
    harness.StepSeconds(0.2);
    ASSERT_TRUE(Arrived(error));
    EXPECT_EQ(*error.value, "settings id unknown");
    EXPECT_EQ(error.thread, broken.workerThreadId());
    // Long enough has passed for a ready callback too, so the two callbacks exclude each other.
    EXPECT_FALSE(Arrived(ready));
    Close(broken);

    // Clears the first half's error, because the hang case checks that none arrives.
    error = {};
    TestConsentSettings hanging = Settings();
    hanging.mode = TestConsentMode::Hang;
    TestConsentService& silent = Initialize(TestConsentService::Create(hanging));
    // Half-second frames cover a whole minute in 120 steps.
    harness.StepSeconds(60.0, 0.5);
    EXPECT_FALSE(Arrived(ready));
    EXPECT_FALSE(Arrived(error));
    // Hanging means that nothing was queued, not that an answer is still waiting with a longer
    // delay.
    EXPECT_EQ(silent.pendingAnswerCount(), 0u);
}

TEST_F(TestConsentServiceTest, DestroyedWithAnswersPendingDropsThemAndTakesItsLayerAlong) {
    TestConsentService& service = Initialize(TestConsentService::Create(Settings(TestConsentPresentation::Window)));
    service.showFirstLayer(Recorder(dismissed));
    ASSERT_NE(TestConsentLayer::Current(), nullptr);
    // The one pending answer is that of initialize; the open layer queues nothing until the player
    // taps a button.
    EXPECT_EQ(service.pendingAnswerCount(), 1u);
    Close(service);
    // Five times the delay, so an answer that had survived the service would have come.
    harness.StepSeconds(0.5);
    EXPECT_FALSE(Arrived(ready));
    EXPECT_FALSE(Arrived(dismissed));
    EXPECT_EQ(harness.engine().persistentScene().FindObject(TestConsentLayer::OBJECT_NAME), nullptr);
    // Taking the layer away must not be stored as a refusal, or the next launch would not ask.
    EXPECT_FALSE(engine::Preferences::HasKey(TestConsentService::PREFERENCE_KEY)) << "nobody answered";
}
