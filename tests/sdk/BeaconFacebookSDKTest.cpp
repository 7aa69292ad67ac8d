// The Facebook adapter: privacy switches by consent and CCPA once the service has initialised, a
// failed initialisation, and the pause while the service hides the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "sdk/BeaconFacebookSDK.h"
#include "tests/sdk/AnalyticsAdapterFixture.h"

using beacon::Beacon;
using beacon::BeaconFacebookSDK;

namespace {

// Turns the service's records into one string per call, arguments included, so a whole sequence is
// compared in one check that also fixes its order. A record "setAutoLogAppEventsEnabled" with
// enabled false becomes "setAutoLogAppEventsEnabled false"; one without arguments, such as "init",
// stays a bare name.
std::vector<std::string> Calls(platform::FacebookService& service) {
    std::vector<std::string> calls;
    for (const auto& r : service.recorder().Records()) {
        std::string text = r["call"].get<std::string>();
        if (r.contains("enabled")) text += r["enabled"].get<bool>() ? " true" : " false";
        // dump() keeps the JSON notation, so the options array ["LDU"] with country 0 and state 0
        // ends up as ["LDU"] 0 0, brackets and quotes included. The expected strings must be
        // written the same way.
        if (r.contains("options")) text += " " + r["options"].dump() + " " + r["country"].dump() + " " + r["state"].dump();
        calls.push_back(text);
    }
    return calls;
}

using BeaconFacebookSDKTest = gk::test::AnalyticsAdapterTest;

}  // namespace

TEST_F(BeaconFacebookSDKTest, AppliesThePrivacySwitchesAndActivatesOnceInitialised) {
    struct Case {
        const char* name;
        bool consent, ccpa;
        std::vector<std::string> afterInit;
    };
    const Case cases[] = {
        {"consent", true, false,
         {"setAutoLogAppEventsEnabled true", "setAdvertiserIDCollectionEnabled true", "activateApp"}},
        {"refused with CCPA", false, true,
         {"setDataProcessingOptions [\"LDU\"] 0 0", "setAutoLogAppEventsEnabled false",
          "setAdvertiserIDCollectionEnabled false", "activateApp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raise goes through Beacon's static lists, and each case adds another adapter to the same
        // root. The reset lets a case start without what the case before it registered.
        beacon::Beacon::ResetRegistry();
        BeaconFacebookSDK& adapter = beacon::AddBeaconFacebookSDK(*root);
        gk::test::PrivacyAnswers answers;
        if (c.consent) answers.consents = {"ocv9HNX_g"};
        answers.ccpa = c.ccpa;
        Beacon::ActionsSocialsInit.Raise(answers.Bundle());
        EXPECT_EQ(Calls(adapter.service()), std::vector<std::string>{"init"}) << "the switches wait for the completion";
        harness.Step();
        std::vector<std::string> expected{"init"};
        expected.insert(expected.end(), c.afterInit.begin(), c.afterInit.end());
        EXPECT_EQ(Calls(adapter.service()), expected);

        // Initialised already: a second initialisation applies the switches at once.
        adapter.service().recorder().ClearMemory();
        Beacon::ActionsSocialsInit.Raise(answers.Bundle());
        // There is no Step before this check and no "init" in the expected list: the second Raise
        // must neither start the service again nor wait a frame.
        EXPECT_EQ(Calls(adapter.service()), c.afterInit);
    }
}

TEST_F(BeaconFacebookSDKTest, AFailedInitialisationSetsNothing) {
    BeaconFacebookSDK& adapter = beacon::AddBeaconFacebookSDK(*root);
    adapter.service().SetSettings({/*initializationFails=*/true});
    // Consent is given here, so the missing switches can come only from the failed start, not from
    // a refusal.
    Beacon::ActionsSocialsInit.Raise(gk::test::PrivacyAnswers{{"ocv9HNX_g"}}.Bundle());
    harness.Step();
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(Calls(adapter.service()), std::vector<std::string>{"init"});
}

TEST_F(BeaconFacebookSDKTest, HidingPausesTheGameAndShowingRestoresTheScaleItHad) {
    BeaconFacebookSDK& adapter = beacon::AddBeaconFacebookSDK(*root);
    Beacon::ActionsSocialsInit.Raise(gk::test::PrivacyAnswers{}.Bundle());
    harness.Step();
    struct Case {
        float before;
    };
    // 1 is a running game, 0 one that was already paused. The second case would fail if showing
    // set the scale to 1 instead of the remembered value.
    for (Case c : {Case{1.0f}, Case{0.0f}}) {
        SCOPED_TRACE(c.before);
        engine::Time::SetTimeScale(c.before);
        adapter.service().SimulateGameShown(false);
        // With a scale of 1, the first hide leaves the scale at 0. If the second hide remembered
        // the current scale again, it would remember 0 and the game would stay stopped after being
        // shown.
        adapter.service().SimulateGameShown(false);  // hidden twice: the scale to come back to stays
        harness.Step();
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        adapter.service().SimulateGameShown(true);
        harness.Step();
        EXPECT_EQ(engine::Time::timeScale(), c.before) << "a game the player paused stays paused";
    }
    // Shown without having been hidden changes nothing.
    engine::Time::SetTimeScale(0);
    adapter.service().SimulateGameShown(true);
    harness.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}
