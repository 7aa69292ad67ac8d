// The facade's game-facing operations: custom events, mediation with its first-time bookkeeping,
// remote configuration values, and the development host's shortcuts.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconCache.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/GameEconomyEventsClass.h"
#include "sdk/ProgressionEventsClass.h"
#include "tests/sdk/SdkTestSupport.h"

using beacon::Beacon;
using beacon::BeaconCache;

namespace {

// Drives the facade through its singleton and observes it from the handlers placed in its static
// members, the log lines and the stored preferences. A test installs handlers first and then calls
// the facade, because the results are read straight after the call without stepping the engine.
// Advertisement tests use a mediation that succeeds immediately, and add a cache component when
// the first-time flags matter. NaN stands for an event without a value, which the facade logs as
// "NaN".
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class BeaconFacade : public sdk_test::SdkFixture {
protected:
    // A cache component that has run (published itself and loaded the flags).
    BeaconCache& AddCache() {
        // The flags are loaded during the step, so a test that wants a particular stored value
        // must write it before calling this.
        engine::Scene& scene = h.BuildScene([](engine::Scene& s) { s.CreateObject("Cache").AddComponent<BeaconCache>(); });
        h.Step();
        return *scene.FindObject("Cache")->GetComponent<BeaconCache>();
    }

    // Answers every mediation request at once, counting them.
    void InstallMediation() {
        // The handler captures this fixture and is kept in a static member, so it must not be
        // called after the test object is gone.
        Beacon::ActionMediationShowInterstitial = [this](beacon::SuccessCallback onSuccess, beacon::FailCallback) {
            ++interstitialsShown;
            onSuccess();
        };
        Beacon::ActionMediationShowRewarded = [this](const std::string& placement, beacon::SuccessCallback onSuccess,
                                                     beacon::FailCallback) {
            rewardedShown.push_back(placement);
            onSuccess();
        };
        // Subscribing adds a handler, whereas the mediation functions above are replaced. Calling
        // this helper twice in one test would therefore count each first-time event twice.
        Beacon::ActionsAnalyticsFirstInterstitial.Subscribe([this] { ++firstInterstitials; });
        Beacon::ActionsAnalyticsFirstRewarded.Subscribe([this](const std::string& p) { firstRewarded.push_back(p); });
    }

    // The shown values record requests that reached the mediation, the first values record the
    // first-time events. Two shows with one first event is the expected pattern.
    int interstitialsShown = 0;
    std::vector<std::string> rewardedShown;
    int firstInterstitials = 0;
    std::vector<std::string> firstRewarded;
};

TEST_F(BeaconFacade, CustomEventsReachEveryHandlerInOrderWithLocaleFreeValues) {
    std::vector<std::string> seen;
    // NaN compares unequal to itself, so the handler needs isnan to recognise an event without a
    // value.
    Beacon::ActionsAnalyticsCustomEvent.Subscribe(
        [&](const std::string& key, float value) { seen.push_back("a " + key + (std::isnan(value) ? " -" : " v")); });
    // This handler throws between two others. The "c" entries below prove that one failing handler
    // doesn't keep later ones from running.
    Beacon::ActionsAnalyticsCustomEvent.Subscribe([](const std::string&, float) { throw std::runtime_error("down"); });
    Beacon::ActionsAnalyticsCustomEvent.Subscribe([&](const std::string& key, float) { seen.push_back("c " + key); });
    Beacon& facade = Beacon::Instance();
    facade.ANALYTICS_CustomEvent("daily_claimed", 3.0f);
    facade.ANALYTICS_CustomEvent("Ads:Gameplay:Revive:Rewarded", NaN);
    facade.ANALYTICS_CustomEvent("half", 0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a daily_claimed v", "c daily_claimed", "a Ads:Gameplay:Revive:Rewarded -",
                                              "c Ads:Gameplay:Revive:Rewarded", "a half v", "c half"}));
    EXPECT_TRUE(h.HasLog("Beacon (singleton).ANALYTICS_CustomEvent start key: daily_claimed , value: 3"));
    EXPECT_TRUE(h.HasLog("start key: Ads:Gameplay:Revive:Rewarded , value: NaN"));
    EXPECT_TRUE(h.HasLog("start key: half , value: 0.5"));
    // One end line for each of the three calls, so the exception doesn't cut the facade's method
    // short either.
    EXPECT_EQ(h.CountLogs("Beacon (singleton).ANALYTICS_CustomEvent end"), 3u);

    beacon::Parameters parameters;
    parameters["FirstLaunch"] = "True";
    std::string mapSeen;
    Beacon::ActionsAnalyticsCustomEventDictionary.Subscribe(
        [&](const std::string& key, const beacon::Parameters& p) { mapSeen = key + " " + p.dump(); });
    facade.ANALYTICS_CustomEvent("GameLaunched", parameters);
    EXPECT_EQ(mapSeen, "GameLaunched {\"FirstLaunch\":\"True\"}");
    EXPECT_TRUE(h.HasLog("start key: GameLaunched , parameters: {\"FirstLaunch\":\"True\"}"));
}

TEST_F(BeaconFacade, RewardedWithoutPlacementFailsWithTheError) {
    // The development host normally reports success for advertisements, so running both ways shows
    // that the empty placement is rejected before that shortcut applies.
    for (const bool developmentHost : {false, true}) {
        SCOPED_TRACE(developmentHost ? "development host" : "device");
        beacon::BeaconEnvironment::SetDevelopmentHost(developmentHost);
        InstallMediation();
        bool succeeded = false;
        std::string error;
        Beacon::Instance().MEDIATION_ShowRewarded("", [&] { succeeded = true; }, [&](const std::string& e) { error = e; });
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(error, "Beacon (singleton).MEDIATION_ShowRewarded: placement is null or empty. Provide a meaningful "
                         "and accurate placement identifier");
        EXPECT_TRUE(h.HasLog(engine::LogType::Error, error));
        EXPECT_TRUE(rewardedShown.empty());
        // Without this the second pass could find the error line logged by the first.
        h.ClearLogs();
    }
}

TEST_F(BeaconFacade, FirstInterstitialAndRewardedAreCountedOncePerInstallation) {
    InstallMediation();
    AddCache();
    Beacon& facade = Beacon::Instance();
    int successes = 0;
    // Two rounds of both kinds give four successes and two interstitials, but just one first-time
    // event of each kind, since the first round sets the flags.
    for (int i = 0; i < 2; ++i) {
        facade.MEDIATION_ShowInterstitial([&] { ++successes; }, {});
        facade.MEDIATION_ShowRewarded("revive", [&] { ++successes; }, {});
    }
    EXPECT_EQ(successes, 4);
    EXPECT_EQ(interstitialsShown, 2);
    EXPECT_EQ(firstInterstitials, 1);
    EXPECT_EQ(firstRewarded, std::vector<std::string>{"revive"});
    EXPECT_EQ(engine::Preferences::GetInt(BeaconCache::INTERSTITIAL_SHOWED_KEY), 1);
    EXPECT_EQ(engine::Preferences::GetInt(BeaconCache::REWARDED_SHOWED_KEY), 1);
    EXPECT_TRUE(h.HasLog("Beacon (singleton).MEDIATION_ShowRewarded start, placement: revive"));

    // A restart: the flags are read back from the store.
    dir.Reopen();
    BeaconCache& again = AddCache();
    EXPECT_TRUE(again.HasInterstitialShowed());
    EXPECT_TRUE(again.HasRewardedShowed());
    EXPECT_FALSE(again.HasPurchaseMade());
    // The flag read back from the store suppresses the event, so the count stays at 1. Empty
    // callbacks are accepted although the installed mediation calls its success callback every
    // time.
    facade.MEDIATION_ShowInterstitial({}, {});
    EXPECT_EQ(firstInterstitials, 1);
}

TEST_F(BeaconFacade, CacheFlagsCountOnlyAStoredOne) {
    // Exactly 1 means the flag is set. The values 2 and -1 guard against a check for merely
    // non-zero.
    for (const int stored : {0, 1, 2, -1}) {
        engine::Preferences::SetInt(BeaconCache::PURCHASE_MADE_KEY, stored);
        BeaconCache& cache = AddCache();
        EXPECT_EQ(cache.HasPurchaseMade(), stored == 1) << stored;
    }
}

TEST_F(BeaconFacade, WithoutACacheTheBookkeepingIsSkippedAndTheAdStillShown) {
    InstallMediation();
    Beacon::Instance().MEDIATION_ShowInterstitial({}, {});
    EXPECT_EQ(interstitialsShown, 1);
    EXPECT_EQ(firstInterstitials, 0);
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "no BeaconCache"));
}

TEST_F(BeaconFacade, WithoutMediationARequestFailsAtOnce) {
    int fails = 0;
    Beacon& facade = Beacon::Instance();
    // No mediation is installed, so the failure callback has to run before the call returns for
    // the count to reach three.
    facade.MEDIATION_HasRewarded({}, [&](const std::string&) { ++fails; });
    facade.MEDIATION_ShowRewarded("energy", {}, [&](const std::string&) { ++fails; });
    facade.MEDIATION_HasInterstitial({}, [&](const std::string&) { ++fails; });
    EXPECT_EQ(fails, 3);
}

TEST_F(BeaconFacade, DevelopmentHostSendsNothingAndAdvertisementsSucceed) {
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    // Mediation and handlers are installed on purpose, so that zero events and an empty list mean
    // they were bypassed, not absent.
    InstallMediation();
    int events = 0;
    Beacon::ActionsAnalyticsCustomEvent.Subscribe([&](const std::string&, float) { ++events; });
    Beacon::ActionsAnalyticsLevelStart.Subscribe([&](int) { ++events; });
    bool bannerCalled = false;
    Beacon::ActionMediationShowBanner = [&] { bannerCalled = true; };
    Beacon& facade = Beacon::Instance();
    facade.ANALYTICS_CustomEvent("x", 1.0f);
    facade.ANALYTICS_ProgressionEvents().LevelStart(3);
    facade.MEDIATION_ShowBanner();
    // All four calls report success without the mediation: the queries as well as the shows.
    int successes = 0;
    facade.MEDIATION_HasRewarded([&] { ++successes; }, {});
    facade.MEDIATION_ShowRewarded("revive", [&] { ++successes; }, {});
    facade.MEDIATION_HasInterstitial([&] { ++successes; }, {});
    facade.MEDIATION_ShowInterstitial([&] { ++successes; }, {});
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(bannerCalled);
    EXPECT_EQ(successes, 4);
    EXPECT_TRUE(rewardedShown.empty()) << "the mediation is not asked";
}

TEST_F(BeaconFacade, ProgressionAndEconomyEventsLogAndFanOut) {
    std::vector<std::string> seen;
    Beacon::ActionsAnalyticsLevelFail.Subscribe([&](int level) { seen.push_back("fail " + std::to_string(level)); });
    Beacon::ActionsAnalyticsTutorialStart.Subscribe([&](const std::string& name) { seen.push_back("tutorial " + name); });
    Beacon::ActionsAnalyticsGameEconomy.Subscribe(
        [&](const std::string& key, int amount, const std::string& type, const std::string& where) {
            seen.push_back(key + " " + std::to_string(amount) + " " + type + " " + where);
        });
    Beacon& facade = Beacon::Instance();
    facade.ANALYTICS_ProgressionEvents().LevelFail(12);
    facade.ANALYTICS_ProgressionEvents().TutorialStart("gameplay");
    facade.ANALYTICS_GameEconomyEvents().Spent_Hard_Currency(30, "Gem", "Revive");
    // The economy event's key carries a leading colon, which the log line for the same call
    // doesn't have.
    EXPECT_EQ(seen, (std::vector<std::string>{"fail 12", "tutorial gameplay", ":Spent_Hard_Currency 30 Gem Revive"}));
    EXPECT_TRUE(h.HasLog("Beacon.ANALYTICS_LevelFail start level: 12"));
    EXPECT_TRUE(h.HasLog("Beacon.ANALYTICS_LevelFail end"));
    EXPECT_TRUE(h.HasLog("Beacon.ANALYTICS_TutorialStart start tutorialName: gameplay"));
    EXPECT_TRUE(h.HasLog("Beacon.ANALYTICS_Spent_Hard_Currency start where: Revive"));
}

TEST_F(BeaconFacade, RemoteValuesOfAnotherTypeFallBackToTheDefault) {
    Beacon& facade = Beacon::Instance();
    // This must run before the function below is assigned, as it covers the default being returned
    // when nothing can supply a value.
    EXPECT_EQ(facade.REMOTECONFIG_Get<int>("any", 7), 7) << "no Beaconlytics client";

    nlohmann::json remote;
    // The lambda holds a reference to remote and ignores the key, so each assignment to remote
    // decides what the next read gets.
    Beacon::Beaconlytics.FunctionRemoteConfigsGet = [&](const std::string&, const nlohmann::json&) { return remote; };
    const auto warnings = [&] { return h.CountLogs(engine::LogType::Warning, "REMOTECONFIG_Get"); };
    // A number is read as int only if it is whole and in range: 5.0 gives 5, while 5.5 is not
    // truncated and falls back to -1. 4294967296 is 2 to the power 32, too large for a 32-bit int
    // but exact as a float, and 1e300 exceeds both. Text "5" and true are not converted. The -3
    // case shows that negative values are read, not mistaken for the default.
    const struct {
        nlohmann::json value;
        int asInt;  // with default -1
        float asFloat;  // with default -1
        bool warnsAsInt;
    } cases[] = {
        {5, 5, 5.0f, false},
        {5.0, 5, 5.0f, false},
        {5.5, -1, 5.5f, true},
        {-3, -3, -3.0f, false},
        {"5", -1, -1.0f, true},
        {true, -1, -1.0f, true},
        {nlohmann::json(), -1, -1.0f, true},
        {4294967296LL, -1, 4294967296.0f, true},
        {1e300, -1, -1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        remote = c.value;
        // The log accumulates over the cases, so the difference is what counts. It is checked
        // before the float read, which could add a warning of its own.
        const size_t before = warnings();
        EXPECT_EQ(facade.REMOTECONFIG_Get<int>("k", -1), c.asInt);
        EXPECT_EQ(warnings() - before, c.warnsAsInt ? 1u : 0u);
        EXPECT_FLOAT_EQ(facade.REMOTECONFIG_Get<float>("k", -1.0f), c.asFloat);
    }
    remote = "blue";
    EXPECT_EQ(facade.REMOTECONFIG_Get<std::string>("colour", "red"), "blue");
    // The text can't be read as bool, so the default true comes back, and the warning names both
    // the key and the JSON type found.
    EXPECT_EQ(facade.REMOTECONFIG_Get<bool>("colour", true), true);
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "the remote value of \"colour\" (string) cannot be read"));
}

}  // namespace
