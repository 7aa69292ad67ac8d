// Shared set-up of the analytics adapter tests: a headless engine with a root object for the
// adapters, a fresh data directory for the stand-ins' files, the facade's lists emptied before and
// after, and privacy bundles built from a few answers.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "tests/common/ScopedDataDirectory.h"

namespace gk::test {

// Empties the facade's slots and lists the analytics adapters fill, and forgets the configuration.
inline void ClearAnalyticsRegistrations() {
    using beacon::Beacon;
    Beacon::BeaconConfigObject = nullptr;
    Beacon::ActionsSocialsInit.Clear();
    Beacon::ActionsAnalyticsInit.Clear();
    Beacon::ActionsAnalyticsInitAsync.clear();
    Beacon::ActionAttributionInit = nullptr;
    Beacon::ActionAttributionAdRevenueEventMaxSdk = nullptr;
    Beacon::Beaconlytics.ActionAttributionChanged = nullptr;
    Beacon::ActionsAnalyticsCustomEvent.Clear();
    Beacon::ActionsAnalyticsCustomEventDictionary.Clear();
    Beacon::ActionsAnalyticsLevelStart.Clear();
    Beacon::ActionsAnalyticsLevelComplete.Clear();
    Beacon::ActionsAnalyticsLevelFail.Clear();
    Beacon::ActionsAnalyticsMinutePlayed.Clear();
    Beacon::ActionsAnalyticsTutorialStart.Clear();
    Beacon::ActionsAnalyticsTutorialComplete.Clear();
    Beacon::ActionsAnalyticsFirstInterstitial.Clear();
    Beacon::ActionsAnalyticsFirstBanner.Clear();
    Beacon::ActionsAnalyticsFirstRewarded.Clear();
    Beacon::ActionsAnalyticsFirstPurchase.Clear();
    Beacon::ActionsAnalyticsAreaUnlocked.Clear();
    Beacon::ActionsAnalyticsCharacterUnlocked.Clear();
    Beacon::ActionsAnalyticsFeatureUnlocked.Clear();
    Beacon::ActionsAnalyticsGameEconomy.Clear();
    Beacon::ActionsAnalyticsAdDisplay.Clear();
    Beacon::ActionsAnalyticsPurchase.Clear();
}

// What the consent layer would answer.
struct PrivacyAnswers {
    std::set<std::string> consents;  // identifiers with consent
    bool ccpa = false;
    std::string userId = "user-7";

    beacon::PrivacyBundle Bundle() const {
        beacon::PrivacyBundle bundle;
        bundle.getUserId = [id = userId] { return id; };
        bundle.getConsentByDpsTemplateIdOrName = [c = consents](const std::string& id) { return c.count(id) > 0; };
        bundle.getCcpaFlag = [flag = ccpa] { return flag; };
        bundle.getCoppaFlag = [] { return false; };
        bundle.getAttFlag = [] { return false; };
        return bundle;
    }
};

class AnalyticsAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearAnalyticsRegistrations();
        engine::MainThreadQueue::Clear();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        beacon::BeaconEnvironment::SetDevelopmentBuild(false);
        harness.BuildScene([](engine::Scene&) {}, "Bootstrap");
        root = &harness.engine().activeScene().CreateObject("Beacon (singleton)");
    }
    void TearDown() override {
        ClearAnalyticsRegistrations();
        engine::MainThreadQueue::Clear();
        beacon::BeaconEnvironment::SetDevelopmentHost(false);
        beacon::BeaconEnvironment::SetDevelopmentBuild(false);
        engine::Time::SetTimeScale(1);
    }

    // Log lines (in order) that contain `fragment`.
    std::vector<std::string> LogsWith(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : harness.logs())
            if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
        return out;
    }

    // Members in lifetime order: the data directory outlives the services that write into it.
    ScopedDataDirectory data;
    engine::Harness harness;
    engine::GameObject* root = nullptr;
};

}  // namespace gk::test
