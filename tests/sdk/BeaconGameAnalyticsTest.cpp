// The GameAnalytics adapter's initialisation: consent and CCPA decide event submission and the user
// id, the development host skips it, and missing service components skip it with an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/GameAnalyticsService.h"
#include "sdk/BeaconGameAnalytics.h"
#include "tests/sdk/AnalyticsAdapterFixture.h"

using beacon::Beacon;
using beacon::BeaconGameAnalytics;

namespace {

class BeaconGameAnalyticsTest : public gk::test::AnalyticsAdapterTest {
protected:
    // The service's calls in order, e.g. "setEnabledEventSubmission false".
    static std::vector<std::string> Calls(platform::GameAnalyticsService& service) {
        // Both arguments are optional in a record: "initialize" carries neither and stays a bare
        // name, while a user id is added after a space, as in "setCustomUserId user-7".
        std::vector<std::string> calls;
        for (const auto& r : service.recorder().Records()) {
            std::string text = r["call"].get<std::string>();
            if (r.contains("enabled")) text += r["enabled"].get<bool>() ? " true" : " false";
            if (r.contains("userId")) text += " " + r["userId"].get<std::string>();
            calls.push_back(text);
        }
        return calls;
    }
};

}  // namespace

TEST_F(BeaconGameAnalyticsTest, ConsentAndCcpaDecideSubmissionAndTheUserId) {
    struct Case {
        const char* name;
        bool consent, ccpa;
        std::vector<std::string> calls;
        bool hasConsent;
    };
    // The effective consent is the given consent without CCPA. Consent alone gives true; consent
    // with CCPA gives the same calls as a refusal: submission off and no user id.
    const Case cases[] = {
        {"consent", true, false, {"setEnabledEventSubmission true", "setCustomUserId user-7", "initialize"}, true},
        {"refused", false, false, {"setEnabledEventSubmission false", "initialize"}, false},
        {"consent but CCPA", true, true, {"setEnabledEventSubmission false", "initialize"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists are static, so an adapter left registered by the case before would answer this
        // case's Raise as well.
        Beacon::ResetRegistry();
        BeaconGameAnalytics& adapter = beacon::AddBeaconGameAnalytics(*root);
        gk::test::PrivacyAnswers answers;
        if (c.consent) answers.consents = {"bQTbuxnTb"};
        answers.ccpa = c.ccpa;
        // The log check below compares the whole list of adapter lines. Without clearing, the
        // second case would find the start and end lines of the first one too, four instead of
        // two.
        harness.ClearLogs();
        Beacon::ActionsAnalyticsInit.Raise(answers.Bundle());
        // ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(adapter.Service(), nullptr);
        // The submission switch, and the user id where there is one, come before "initialize", so
        // the service starts with the player's choice already set.
        EXPECT_EQ(Calls(*adapter.Service()), c.calls);
        EXPECT_EQ(adapter.hasConsent(), c.hasConsent);
        EXPECT_EQ(LogsWith("BeaconGameAnalytics."),
                  (std::vector<std::string>{"BeaconGameAnalytics.Initialize start", "BeaconGameAnalytics.Initialize end"}));
    }
}

TEST_F(BeaconGameAnalyticsTest, SkipsTheInitialisationWithoutTheServiceComponentsOrOnADevelopmentHost) {
    BeaconGameAnalytics& adapter = beacon::AddBeaconGameAnalytics(*root);
    // Consent is given, so a skipped start below cannot be explained by a refusal.
    const gk::test::PrivacyAnswers answers{{"bQTbuxnTb"}};

    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    Beacon::ActionsAnalyticsInit.Raise(answers.Bundle());
    EXPECT_TRUE(adapter.Service()->recorder().Records().empty());
    // Must be switched off again before the next part: a development host skips the start by
    // itself, and the error for the missing components would not be reached.
    beacon::BeaconEnvironment::SetDevelopmentHost(false);

    // Takes away the object through which the adapter finds its service; Service() must not be
    // dereferenced after this.
    adapter.serviceObjectGameAnalytics = nullptr;
    Beacon::ActionsAnalyticsInit.Raise(answers.Bundle());
    EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "BeaconGameAnalytics.Initialize the GameAnalytics components were not found"));
    // The log is not cleared between the two parts, so this covers both: neither the development
    // host nor the missing components let the start reach its end line.
    EXPECT_FALSE(harness.HasLog("BeaconGameAnalytics.Initialize end"));
    // Events still pass through the handlers without a service to reach.
    Beacon::ActionsAnalyticsLevelStart.Raise(1);
    EXPECT_TRUE(harness.HasLog("BeaconGameAnalytics.LevelStart level: 1"));
}
