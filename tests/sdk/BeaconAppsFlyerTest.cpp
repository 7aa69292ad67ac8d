// The AppsFlyer adapter: initialisation from the configuration and consent, attribution callbacks
// from the service's worker forwarded on the main thread (their text logged in development builds
// only), and ad revenue through the facade's slot.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "sdk/BeaconAppsFlyer.h"
#include "sdk/BeaconConfigObject.h"
#include "tests/sdk/AnalyticsAdapterFixture.h"

using beacon::Beacon;
using beacon::BeaconAppsFlyer;
using platform::AppsFlyerOutcome;

namespace {

// The facade only points at the config member, so a test can still change a setting until the
// adapter reads it. ResetRegistry has to be followed by setting that pointer again.
class BeaconAppsFlyerTest : public gk::test::AnalyticsAdapterTest {
protected:
    // The base set-up comes first because it resets the facade; a configuration assigned before it
    // would be lost.
    void SetUp() override {
        AnalyticsAdapterTest::SetUp();
        config.appsflyer_devKey = "dev-key-secret";
        config.appsflyer_debugMode = true;
        Beacon::BeaconConfigObject = &config;
    }
    // The names come in the order of the calls, so comparing the whole list checks the order and
    // rules out extra calls.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& r : adapter->service().recorder().Records()) calls.push_back(r["call"].get<std::string>());
        return calls;
    }
    // The settings script what the service will answer. They are set before the test calls the
    // initialisation slot, so they are in place when the service starts.
    BeaconAppsFlyer& Make(const platform::AppsFlyerSettings& settings = {}) {
        adapter = &beacon::AddBeaconAppsFlyer(*root);
        adapter->service().SetSettings(settings);
        return *adapter;
    }

    beacon::BeaconConfigObject config;
    BeaconAppsFlyer* adapter = nullptr;
};

// One forwarded callback, with the thread on which the receiver ran.
struct Forwarded {
    std::string key, value, type;
    std::thread::id thread;
};

}  // namespace

TEST_F(BeaconAppsFlyerTest, InitialisesFromTheConfigurationWithOrWithoutConsent) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        // Both passes share one fixture, so the slots of the first adapter are emptied before the
        // second is added to the same object.
        beacon::Beacon::ResetRegistry();
        Beacon::BeaconConfigObject = &config;
        Make();
        harness.ClearLogs();
        gk::test::PrivacyAnswers answers;
        // The adapter asks for consent by this identifier. Left empty, the set answers no to every
        // identifier.
        if (consent) answers.consents = {"Gx9iMF__f"};
        ASSERT_TRUE(Beacon::ActionAttributionInit);
        Beacon::ActionAttributionInit(answers.Bundle());
        const std::string identity = consent ? "setCustomerUserId" : "anonymizeUser";
        // The identity call must come before startSDK, so that the service starts already knowing
        // whether the user is named or anonymous.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"initSDK", "setIsDebug", identity, "startSDK"}));
        // The record tells only whether a key was given, so the key itself does not get into the
        // recorded calls.
        const auto init = adapter->service().recorder().RecordsOf("initSDK").at(0);
        EXPECT_EQ(init["hasDevKey"], true);
        EXPECT_EQ(init["conversionReceiver"], true);
        EXPECT_EQ(adapter->service().recorder().RecordsOf("setIsDebug").at(0)["debug"], true);
        EXPECT_EQ(LogsWith("BeaconAppsFlyer."),
                  (std::vector<std::string>{"BeaconAppsFlyer.Initialize start", "BeaconAppsFlyer.Initialize AppsFlyer start",
                                            "BeaconAppsFlyer.Initialize AppsFlyer end", "BeaconAppsFlyer.Initialize end"}));
        // Looks through all log lines, not only the adapter's, since the key could leak through
        // the service as well.
        for (const engine::LogLine& line : harness.logs())
            EXPECT_EQ(line.text.find("dev-key-secret"), std::string::npos) << "secret logged: " << line.text;
    }
}

// The outcomes are scripted at 100 ms and 200 ms, so the conversion comes first and both fall
// within the half second stepped below.
TEST_F(BeaconAppsFlyerTest, AttributionCallbacksAreForwardedOnTheMainThread) {
    platform::AppsFlyerSettings script;
    script.conversion = AppsFlyerOutcome::Success;
    script.conversionData = R"({"af_status":"Non-organic","media_source":"x"})";
    script.conversionDelayMs = 100;
    script.appOpen = AppsFlyerOutcome::Failure;
    script.appOpenError = "no deep link";
    script.appOpenDelayMs = 200;
    Make(script);
    std::vector<Forwarded> forwarded;  // written on the main thread only, if the adapter hands over
    // The slot is filled before initialisation, so no callback can arrive without a receiver.
    Beacon::Beaconlytics.ActionAttributionChanged = [&](const std::string& key, const std::string& value,
                                                        const std::string& type) {
        forwarded.push_back({key, value, type, std::this_thread::get_id()});
    };
    Beacon::ActionAttributionInit(gk::test::PrivacyAnswers{}.Bundle());
    harness.StepSeconds(0.5);

    ASSERT_EQ(forwarded.size(), 2u);
    EXPECT_EQ(forwarded[0].value, script.conversionData);
    EXPECT_EQ(forwarded[0].type, "onConversionDataSuccess");
    EXPECT_EQ(forwarded[1].value, "no deep link");
    EXPECT_EQ(forwarded[1].type, "onAppOpenAttributionFailure");
    for (const Forwarded& f : forwarded) EXPECT_EQ(f.thread, std::this_thread::get_id());
    // Without this the thread checks above would prove nothing: had the service called back on the
    // main thread, they would pass with no hand-over.
    EXPECT_NE(adapter->service().workerThreadId(), std::this_thread::get_id());
    // Release builds keep the attribution text out of the log.
    EXPECT_TRUE(harness.HasLog("BeaconAppsFlyer.onConversionDataSuccess conversionData: <"));
    // The word occurs only in the conversion data, so finding it would mean that the data were
    // logged.
    EXPECT_FALSE(harness.HasLog("media_source"));
    EXPECT_TRUE(harness.HasLog("BeaconAppsFlyer.onAppOpenAttributionFailure error: <"));
}

// The attribution slot is left empty on purpose; the callback must get by without it. A
// development build is used so that the error text shows in the log.
TEST_F(BeaconAppsFlyerTest, WithoutAnAttributionReceiverTheCallbackIsOnlyLogged) {
    beacon::BeaconEnvironment::SetDevelopmentBuild(true);
    platform::AppsFlyerSettings script;
    script.conversion = AppsFlyerOutcome::Failure;
    script.conversionError = "network down";
    script.conversionDelayMs = 0;
    Make(script);
    Beacon::ActionAttributionInit(gk::test::PrivacyAnswers{}.Bundle());
    harness.StepSeconds(0.2);
    EXPECT_TRUE(harness.HasLog("BeaconAppsFlyer.onConversionDataFail error: network down"));

    // Called directly and not through the service. The adapter logs the text and also passes the
    // method's name on to the service's own log call.
    adapter->didReceivePurchaseRevenueValidationInfo("{\"ok\":true}");
    EXPECT_TRUE(harness.HasLog("BeaconAppsFlyer.didReceivePurchaseRevenueValidationInfo validationInfo: {\"ok\":true}"));
    EXPECT_EQ(adapter->service().recorder().RecordsOf("AFLog").at(0)["method"], "didReceivePurchaseRevenueValidationInfo");
}

TEST_F(BeaconAppsFlyerTest, NoConversionCallbacksWhenTheConfigurationDoesNotWantThem) {
    // Has to be set before initialisation, where the adapter decides whether to give the service a
    // receiver.
    config.appsflyer_getConversionData = false;
    Make();
    bool forwarded = false;
    Beacon::Beaconlytics.ActionAttributionChanged = [&](const std::string&, const std::string&, const std::string&) {
        forwarded = true;
    };
    Beacon::ActionAttributionInit(gk::test::PrivacyAnswers{}.Bundle());
    harness.StepSeconds(1);
    EXPECT_FALSE(forwarded);
    EXPECT_EQ(adapter->service().recorder().RecordsOf("initSDK").at(0)["conversionReceiver"], false);
}

TEST_F(BeaconAppsFlyerTest, AdRevenueReachesTheServiceWithItsParametersInOrder) {
    Make();
    // The slot is filled by adding the adapter; no initialisation has run in this test.
    ASSERT_TRUE(Beacon::ActionAttributionAdRevenueEventMaxSdk);
    Beacon::ActionAttributionAdRevenueEventMaxSdk("TestNetwork", 0.0125, "REWARDED", "unit-r", "DE", "Revive", "USD");
    const auto reports = adapter->service().recorder().RecordsOf("logAdRevenue");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["monetizationNetwork"], "TestNetwork");
    EXPECT_EQ(reports[0]["mediationNetwork"], "ApplovinMax");
    EXPECT_EQ(reports[0]["currency"], "USD");
    EXPECT_DOUBLE_EQ(reports[0]["revenue"].get<double>(), 0.0125);
    // Compared as text to fix the order, which differs from that of the arguments: country comes
    // first here, though the type and the unit are passed before it.
    EXPECT_EQ(reports[0]["additionalParameters"].dump(),
              R"({"country":"DE","ad_unit":"unit-r","ad_type":"REWARDED","placement":"Revive"})");
    // The shorter name is a prefix of the MAXSDK one, so this finds all three lines and checks
    // their order.
    EXPECT_EQ(LogsWith("BeaconAppsFlyer.SendEvent_AD_REVENUE"),
              (std::vector<std::string>{
                  "BeaconAppsFlyer.SendEvent_AD_REVENUE_MAXSDK monetizationNetwork: TestNetwork, eventRevenue: 0.0125, "
                  "adType: REWARDED, adUnitId: unit-r, country: DE, placement: Revive, revenueCurrency: USD",
                  "BeaconAppsFlyer.SendEvent_AD_REVENUE start", "BeaconAppsFlyer.SendEvent_AD_REVENUE end"}));
}
