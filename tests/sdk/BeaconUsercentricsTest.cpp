// The consent adapter: the GDPR routine on a first launch (the layer, answered automatically or by a
// tap), on a later launch (the stored answer), on a service error and on a service that never
// answers; the answers per consent identifier, the flags, and the privacy slots it fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "platform/TestConsentLayer.h"
#include "platform/TestConsentService.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconUsercentrics.h"
#include "tests/common/ScopedDataDirectory.h"

using beacon::Beacon;
using beacon::BeaconEnvironment;
using beacon::BeaconUsercentrics;
using platform::TestConsentAnswer;
using platform::TestConsentMode;
using platform::TestConsentPresentation;
using platform::TestConsentSettings;

namespace {

// Runs the routines the facade would run.
class RoutineHost : public engine::Behaviour {};

// The slots are static members of Beacon and outlive each fixture, so they are emptied both before
// and after a test; otherwise one test's adapter could answer in the next.
void ClearPrivacySlots() {
    Beacon::FuncPrivacyGdpr = nullptr;
    Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName = nullptr;
    Beacon::FuncPrivacyGetUserId = nullptr;
    Beacon::FuncPrivacyGetCcpaFlag = nullptr;
    Beacon::FuncPrivacyGetCoppaFlag = nullptr;
    Beacon::FuncPrivacyGetAttFlag = nullptr;
    Beacon::PrivacyDialogWaitingForPlayer = false;
}

// Drives the adapter without the pipeline: Add registers the adapter, which fills the slots, and
// StartGdpr then runs the GDPR slot on a plain object that takes the facade's place. No step
// time-out applies here, so a routine that hangs stays visible as running.
class BeaconUsercentricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearPrivacySlots();
        BeaconEnvironment::SetDevelopmentHost(false);
        engine::Screen::SetSize(1080, 1920);
        harness.BuildScene([](engine::Scene&) {}, "Bootstrap");
        // Created in the persistent scene and not in the bootstrap scene, so that facade and host
        // stay valid when Relaunch builds a new scene.
        facade = &harness.engine().persistentScene().CreateObject("Beacon (singleton)");
        host = &facade->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        ClearPrivacySlots();
        BeaconEnvironment::SetDevelopmentHost(false);
    }

    // Declared before the harness because members are built in order and destroyed in reverse: the
    // data directory is there before the engine starts and goes only after it.
    gk::test::ScopedDataDirectory data;
    engine::Harness harness;
    // Takes a reference to the harness, so it has to be declared after it.
    engine::TouchScript fingers{harness};
    engine::GameObject* facade = nullptr;
    RoutineHost* host = nullptr;
    // Refers to the routine started last; a second StartGdpr replaces it.
    engine::RoutineHandle gdpr;

    // By default the layer answers by itself after 100 ms, so the tests that step a whole second
    // leave ample room for the routine to finish.
    static TestConsentSettings Settings(TestConsentPresentation presentation = TestConsentPresentation::Automatic,
                                        TestConsentAnswer answer = TestConsentAnswer::AcceptAll) {
        TestConsentSettings settings;
        settings.presentation = presentation;
        settings.automaticAnswer = answer;
        settings.answerDelayMs = 100;
        return settings;
    }
    // The adapter beside the initializer of a bootstrap scene, as the game builds it.
    BeaconUsercentrics& Add(const TestConsentSettings& settings) {
        engine::GameObject& initializer = engine::CreateGameObject("BeaconInitializer");
        return beacon::AddBeaconUsercentrics(initializer, settings);
    }
    // The GDPR step's call of the slot.
    void StartGdpr() {
        // An empty slot must not be called, as std::function would throw. A fatal failure here
        // leaves only this helper and not the calling test, which goes on with a gdpr handle that
        // was not renewed.
        ASSERT_TRUE(Beacon::FuncPrivacyGdpr);
        gdpr = host->StartRoutine(Beacon::FuncPrivacyGdpr(&facade->transform()));
    }
    // The next launch: a new scene and adapter over the same stored preferences.
    BeaconUsercentrics& Relaunch(const TestConsentSettings& settings) {
        harness.BuildScene([](engine::Scene&) {}, "Bootstrap");
        harness.Step();
        data.Reopen();
        // Clears the first launch's lines, so that a later search, above all one for a missing
        // line, speaks of the second launch only.
        harness.ClearLogs();
        return Add(settings);
    }
};

}  // namespace

TEST_F(BeaconUsercentricsTest, FirstLaunchShowsTheLayerAnsweredHeadlessStoresItAndTheNextLaunchAnswersFromTheStore) {
    BeaconUsercentrics& adapter = Add(Settings(TestConsentPresentation::Automatic, TestConsentAnswer::AcceptAll));
    StartGdpr();
    EXPECT_TRUE(harness.HasLog("BeaconUsercentrics.InitGdpr start"));
    // Well over the 100 ms answer delay, so the layer has been shown, answered and stored by the
    // time the checks run.
    harness.StepSeconds(1.0);
    ASSERT_FALSE(gdpr.IsRunning());
    EXPECT_TRUE(adapter.initializedGdpr());
    EXPECT_TRUE(harness.HasLog("BeaconUsercentrics.InitGdpr initialization ended from the interface"));
    EXPECT_TRUE(harness.HasLog("BeaconUsercentrics.InitGdpr end"));
    EXPECT_TRUE(harness.HasLog(
        "dataProcessor: Firebase , templateId: uNl9XGnZC , status: True , version: 1.0.0 , isEssential: False"));
    EXPECT_FALSE(Beacon::PrivacyDialogWaitingForPlayer);
    EXPECT_TRUE(engine::Preferences::HasKey(platform::TestConsentService::PREFERENCE_KEY));
    // Moved under the facade, so the service survives the bootstrap scene.
    ASSERT_NE(adapter.service(), nullptr);
    EXPECT_EQ(adapter.service()->transform().parent(), &facade->transform());
    // Kept for comparison after the relaunch: the same identifier must come back from the store
    // instead of a new one being made.
    const std::string userId = Beacon::FuncPrivacyGetUserId();
    EXPECT_FALSE(userId.empty());

    // A later launch answers from the store without asking, even with another automatic answer.
    BeaconUsercentrics& next = Relaunch(Settings(TestConsentPresentation::Automatic, TestConsentAnswer::RefuseAll));
    StartGdpr();
    harness.StepSeconds(1.0);
    ASSERT_FALSE(gdpr.IsRunning());
    EXPECT_TRUE(harness.HasLog("BeaconUsercentrics.InitGdpr initialization ended from the cache"));
    EXPECT_FALSE(harness.HasLog("ended from the interface"));
    EXPECT_TRUE(next.GetConsentByTemplateIdOrName("bQTbuxnTb"));
    EXPECT_EQ(Beacon::FuncPrivacyGetUserId(), userId);
}

// Follows the flag through its whole life: raised while the layer is up, still raised after a
// minute without an answer, and lowered once a button has been tapped and the routine has ended.
TEST_F(BeaconUsercentricsTest, TheWindowLayerHoldsTheStepAndReportsThatItWaitsForThePlayer) {
    BeaconUsercentrics& adapter = Add(Settings(TestConsentPresentation::Window));
    StartGdpr();
    harness.StepSeconds(0.5);
    ASSERT_NE(platform::TestConsentLayer::Current(), nullptr);
    EXPECT_TRUE(Beacon::PrivacyDialogWaitingForPlayer);
    harness.StepSeconds(60.0, 0.25);
    EXPECT_TRUE(gdpr.IsRunning()) << "the step waits as long as the player does";
    EXPECT_TRUE(Beacon::PrivacyDialogWaitingForPlayer);

    engine::Rect refuse;
    // Fills the rectangle through its second argument; the check is fatal because tapping the
    // centre of an unfilled rectangle would test nothing.
    ASSERT_TRUE(platform::TestConsentLayer::FindButtonRect(TestConsentAnswer::RefuseAll, refuse));
    fingers.Tap(refuse.center());
    harness.StepSeconds(0.5);
    EXPECT_FALSE(gdpr.IsRunning());
    EXPECT_FALSE(Beacon::PrivacyDialogWaitingForPlayer);
    // Refusal is looked up once by a template id and, on the next line, once by a service name.
    EXPECT_FALSE(adapter.GetConsentByTemplateIdOrName("fHczTMzX8"));
    EXPECT_FALSE(adapter.GetConsentByTemplateIdOrName("Beaconlytics"));
}

TEST_F(BeaconUsercentricsTest, AServiceErrorRefusesEverythingAndEndsTheStep) {
    TestConsentSettings failing = Settings();
    failing.mode = TestConsentMode::Error;
    failing.errorMessage = "unknown settings id";
    BeaconUsercentrics& adapter = Add(failing);
    StartGdpr();
    harness.StepSeconds(1.0);
    EXPECT_FALSE(gdpr.IsRunning());
    // Being initialised means that the step has reached its outcome, not that the service
    // succeeded: after an error it is true while the list of consents is empty.
    EXPECT_TRUE(adapter.initializedGdpr());
    EXPECT_TRUE(adapter.consents().empty());
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "BeaconUsercentrics.InitGdpr error: unknown settings id"));
    EXPECT_TRUE(harness.HasLog("BeaconUsercentrics.InitGdpr end"));
    EXPECT_FALSE(Beacon::PrivacyDialogWaitingForPlayer);
    // With no consents stored no identifier can be found, and one that is not found is refused, so
    // the error needs no separate refusal for each service.
    for (const char* id : {"bQTbuxnTb", "uNl9XGnZC", "ocv9HNX_g", "Gx9iMF__f", "fHczTMzX8", "Beaconlytics"})
        EXPECT_FALSE(Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName(id)) << id;
}

// The counterpart of the error case: without an answer there is no outcome, so the routine keeps
// running and initializedGdpr stays false.
TEST_F(BeaconUsercentricsTest, AServiceThatNeverAnswersHoldsTheStepWithoutClaimingToWaitForThePlayer) {
    TestConsentSettings hanging = Settings();
    hanging.mode = TestConsentMode::Hang;
    BeaconUsercentrics& adapter = Add(hanging);
    StartGdpr();
    harness.StepSeconds(30.0, 0.25);
    EXPECT_TRUE(gdpr.IsRunning());
    EXPECT_FALSE(adapter.initializedGdpr());
    // Nobody is asked, so the pipeline's own time-out may end the step.
    EXPECT_FALSE(Beacon::PrivacyDialogWaitingForPlayer);
    EXPECT_FALSE(adapter.GetConsentByTemplateIdOrName("bQTbuxnTb")) << "nothing is known yet";
}

TEST_F(BeaconUsercentricsTest, AnswersPerIdentifierInListOrderByTemplateIdOrServiceName) {
    TestConsentSettings settings = Settings(TestConsentPresentation::Automatic, TestConsentAnswer::RefuseAll);
    // Refused all but the essential ones; "shared" is a template id of one service and the name of another.
    settings.services = {
        {"shared", "Essential One", "3.1", true},
        {"tpl2", "shared", "1.0", false},
        {"tpl3", "Beaconlytics", "1.0", false},
        {"tpl4", "Always", "1.0", true},
    };
    BeaconUsercentrics& adapter = Add(settings);
    StartGdpr();
    harness.StepSeconds(1.0);
    ASSERT_FALSE(gdpr.IsRunning());
    EXPECT_TRUE(harness.HasLog("dataProcessor: Essential One , templateId: shared , status: True , version: 3.1 , isEssential: True"));

    // The lookup goes through the list once and compares both id and name. For "shared" the first
    // entry matches by its id and grants; the second, which matches by its name and refuses, is
    // not reached.
    const struct {
        const char* id;
        bool expected;
    } cases[] = {
        {"shared", true},         // the first in list order decides
        {"Essential One", true},  // by service name
        {"tpl2", false},
        {"Beaconlytics", false},
        {"Always", true},
        {"tpl4", true},
        {"unknown", false},
        {"", false},  // an empty identifier is unknown
    };
    for (const auto& c : cases) {
        // Emptied for every identifier, so the line found afterwards belongs to this lookup and
        // not to an earlier one.
        harness.ClearLogs();
        EXPECT_EQ(Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName(c.id), c.expected) << c.id;
        EXPECT_TRUE(harness.HasLog(std::string("BeaconUsercentrics.GetConsentByTemplateIdOrName templateIdOrName: ") + c.id +
                                   " , result: " + (c.expected ? "True" : "False")));
    }
    EXPECT_EQ(adapter.consents().size(), 4u);
}

TEST_F(BeaconUsercentricsTest, FlagsAndUserIdOnADeviceAndOnADevelopmentHost) {
    TestConsentSettings settings = Settings();
    // The opt-out stored by the service is what the CCPA slot reports, so this setting must turn
    // into true below.
    settings.uspOptedOut = true;
    Add(settings);
    StartGdpr();
    harness.StepSeconds(1.0);
    EXPECT_TRUE(Beacon::FuncPrivacyGetCcpaFlag());
    EXPECT_FALSE(Beacon::FuncPrivacyGetCoppaFlag());
    EXPECT_FALSE(Beacon::FuncPrivacyGetAttFlag()) << "never authorised on this platform";
    EXPECT_TRUE(harness.HasLog("BeaconUsercentrics.GetCoppaFlag result: False"));
    // A release build keeps the user id out of the log.
    BeaconEnvironment::SetDevelopmentBuild(false);
    const std::string id = Beacon::FuncPrivacyGetUserId();
    EXPECT_NE(id, "-1");
    // The log has not been cleared since the start of the test, so this covers the whole GDPR
    // routine as well as the call just made.
    EXPECT_FALSE(harness.HasLog(id));

    // Switched over after the routine has finished, which shows that the slots look at the host on
    // every call. They then ignore the stored answers: an unknown service is granted, and the CCPA
    // flag is false in spite of the opt-out.
    BeaconEnvironment::SetDevelopmentHost(true);
    EXPECT_TRUE(Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName("unknown"));
    EXPECT_EQ(Beacon::FuncPrivacyGetUserId(), "-1");
    EXPECT_FALSE(Beacon::FuncPrivacyGetCcpaFlag());
    EXPECT_TRUE(Beacon::FuncPrivacyGetAttFlag());
}

// The window layer is requested so that its absence means something: one step is enough for the
// routine to end, and neither the layer nor the start line appears. initializedGdpr stays false
// because the service was not asked.
TEST_F(BeaconUsercentricsTest, OnADevelopmentHostTheRoutineEndsAtOnceWithoutTheService) {
    BeaconEnvironment::SetDevelopmentHost(true);
    BeaconUsercentrics& adapter = Add(Settings(TestConsentPresentation::Window));
    StartGdpr();
    harness.Step();
    EXPECT_FALSE(gdpr.IsRunning());
    EXPECT_EQ(platform::TestConsentLayer::Current(), nullptr);
    EXPECT_FALSE(harness.HasLog("InitGdpr start"));
    EXPECT_FALSE(adapter.initializedGdpr());
}

// The slots still hold the functions of the destroyed adapter, so those have to notice that it is
// gone and give the answers of an empty slot: refused, "-1" and false. From the Destroy call on
// the test goes through the slots and no longer touches the adapter reference.
TEST_F(BeaconUsercentricsTest, SlotsOfADestroyedAdapterAnswerAsEmptySlotsAndItsRoutineEnds) {
    BeaconUsercentrics& adapter = Add(Settings(TestConsentPresentation::Window));
    StartGdpr();
    harness.StepSeconds(0.5);
    ASSERT_TRUE(Beacon::PrivacyDialogWaitingForPlayer);
    engine::Destroy(&adapter.gameObject());
    harness.StepSeconds(0.5);
    EXPECT_FALSE(gdpr.IsRunning());
    // If the flag stayed raised after the routine had ended, the pipeline would go on believing
    // that a player is being waited for.
    EXPECT_FALSE(Beacon::PrivacyDialogWaitingForPlayer);
    EXPECT_FALSE(Beacon::FuncPrivacyGetConsentByDpsTemplateIdOrName("bQTbuxnTb"));
    EXPECT_EQ(Beacon::FuncPrivacyGetUserId(), "-1");
    EXPECT_FALSE(Beacon::FuncPrivacyGetAttFlag());
}

TEST_F(BeaconUsercentricsTest, AServiceTakenAwayWhileItsLayerIsUpEndsTheStepRefused) {
    BeaconUsercentrics& adapter = Add(Settings(TestConsentPresentation::Window));
    StartGdpr();
    harness.StepSeconds(0.5);
    ASSERT_TRUE(Beacon::PrivacyDialogWaitingForPlayer);
    // Only the service is destroyed. The adapter lives on and can still be questioned below; its
    // routine has to see that the object it waits for has disappeared instead of waiting for an
    // answer.
    engine::Destroy(&adapter.service()->gameObject());
    harness.StepSeconds(0.5);
    EXPECT_FALSE(gdpr.IsRunning());
    EXPECT_FALSE(Beacon::PrivacyDialogWaitingForPlayer);
    // An empty list is what refuses everything, as after a service error; the log line tells the
    // two causes apart.
    EXPECT_TRUE(adapter.consents().empty());
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "the consent service is gone"));
}
