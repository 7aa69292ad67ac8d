// The development provider: configured results three frames after the request, delivered by the
// manager in the fourth; banner changes are only logged.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "monetization/AdTestIntegration.h"
#include "monetization/AdsManager.h"

using namespace game;

namespace {

// The manager's object survives scenes, so every build gets a harness of its own.
AdTestIntegration* BuildAds(engine::Harness& harness, AdResult interstitialResult, AdResult rewardedResult) {
    AdTestIntegration* provider = nullptr;
    harness.BuildScene([&](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("Ads");
        // The provider is added and given its results before the manager joins the same object, so
        // both are in place when the scene starts running.
        provider = &object.AddComponent<AdTestIntegration>();
        provider->interstitialResult = interstitialResult;
        provider->rewardedResult = rewardedResult;
        object.AddComponent<AdsManager>();
    });
    return provider;
}

}  // namespace

TEST(AdTestIntegration, AnswersWithTheConfiguredResultFourFramesAfterTheRequest) {
    struct Case {
        AdType kind;
        AdResult interstitialResult;
        AdResult rewardedResult;
        AdResult expected;
        const char* finishedLog;
    };
    // In each case the two configured results differ, so an answer taken from the other kind's
    // field would fail the test.
    const Case cases[] = {
        {AdType::Rewarded, AdResult::Success, AdResult::Fail, AdResult::Fail, "Ad finished with result: Rewarded | Fail"},
        {AdType::Rewarded, AdResult::Fail, AdResult::Success, AdResult::Success,
         "Ad finished with result: Rewarded | Success"},
        {AdType::Interstitial, AdResult::Fail, AdResult::Success, AdResult::Fail,
         "Ad finished with result: Interstitial | Fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AdTypeName(c.kind));
        SCOPED_TRACE(c.finishedLog);
        engine::Harness harness;
        BuildAds(harness, c.interstitialResult, c.rewardedResult);
        std::vector<AdResult> results;
        std::vector<uint64_t> frames;
        // Read before the request, so the delivery frame can be compared with it: a request in
        // frame 10 must be answered in frame 14.
        const uint64_t requestFrame = engine::Time::frameCount();
        AdsManager::ShowAd({c.kind, "revive"}, [&](AdResult r) {
            results.push_back(r);
            frames.push_back(engine::Time::frameCount());
        });
        EXPECT_TRUE(harness.HasLog(std::string("Ad request received: ") + std::string(AdTypeName(c.kind))));

        // After these steps the provider has logged its result, but the callback has not run. The
        // manager passes it on one frame later, which is why the log is checked while results is
        // still empty.
        harness.Step(AdTestIntegration::WAIT_FRAMES);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(harness.HasLog(c.finishedLog));
        harness.Step();
        EXPECT_EQ(results, std::vector<AdResult>{c.expected});
        // Comparing whole vectors also proves that the callback ran exactly once.
        EXPECT_EQ(frames, std::vector<uint64_t>{requestFrame + 4});
    }
}

TEST(AdTestIntegration, BannerChangesAreOnlyLogged) {
    engine::Harness harness;
    BuildAds(harness, AdResult::Success, AdResult::Success);
    AdsManager::SetBanner(true);
    AdsManager::SetBanner(false);
    EXPECT_TRUE(harness.HasLog("AdsIntegration | banner is set as: True"));
    EXPECT_TRUE(harness.HasLog("AdsIntegration | banner is set as: False"));
}

// Disabling the component ends the wait that would have produced the answer. Ten steps are well
// past the usual four frames, so an empty result means no answer, not a late one. The manager has
// no timeout here: prepared stays true and the slot is not given back.
TEST(AdTestIntegration, ADisabledProviderNeverAnswersAndKeepsTheSlotBusy) {
    engine::Harness harness;
    AdTestIntegration* provider = BuildAds(harness, AdResult::Success, AdResult::Success);
    std::vector<AdResult> results;
    AdsManager::ShowAd({AdType::Rewarded, "revive"}, [&](AdResult r) { results.push_back(r); });
    provider->SetEnabled(false);  // its routine stops with it
    harness.Step(10);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(AdsManager::Instance()->rewardedHandler.prepared);
}
