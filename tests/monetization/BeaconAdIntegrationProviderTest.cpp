// The production provider end to end: the ads layer's requests through the facade's mediation
// operations and the mediation adapter to the local mediation service's on-screen advertisement,
// answered on the main thread; readiness failures, the banner switch, loading at creation, a
// readiness answer from another thread, and the development host.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "monetization/AdsManager.h"
#include "monetization/BeaconAdIntegrationProvider.h"
#include "platform/TestAdPanel.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "tests/common/MediationRig.h"

using namespace game;
using gk::test::MediationRig;

namespace {

// Sends ad requests through AdsManager and follows them to the close button of the test
// advertisement and back to the result callback. Tests call BuildSdk first and BuildAdsLayer
// second, because creating the provider already starts loading through the SDK. Request stores the
// answer and its thread in the fixture, and StepUntilResult runs frames until that answer is
// there. One test fills the mediation slots itself in order to answer from other threads.
class BeaconAdIntegrationProviderTest : public ::testing::Test {
protected:
    engine::Harness harness;
    // Works on the harness, which therefore has to be declared before it.
    engine::TouchScript fingers{harness};
    MediationRig rig;
    BeaconAdIntegrationProvider* provider = nullptr;
    // Empty means not answered yet. A test that asks more than once resets it first, or
    // StepUntilResult would return at once with the previous answer.
    std::optional<AdResult> result;
    std::thread::id resultThread;

    // The development host switch is static, so it is turned off after each test; left on, it
    // would make requests in later tests succeed without an advertisement.
    void TearDown() override { beacon::BeaconEnvironment::SetDevelopmentHost(false); }

    // The adapter, initialised, unless `withAdapter` is false (slots set by the test instead).
    void BuildSdk(bool withAdapter = true, platform::TestMediationSettings settings = MediationRig::QuickSettings()) {
        engine::Screen::SetSize(1080, 1920);
        harness.BuildScene([&](engine::Scene& scene) {
            if (withAdapter) rig.Create(scene.CreateObject("Sdk"), settings);
        });
        // ASSERT_TRUE leaves the function it stands in with a plain return, so this helper has to
        // be void.
        if (withAdapter) {
            ASSERT_TRUE(rig.Initialize(harness));
        }
    }
    // The ads layer with the production provider, as the entry scene has it.
    void BuildAdsLayer() {
        engine::GameObject& object = harness.engine().activeScene().CreateObject("AdsManager");
        // The provider is added before the manager, so it is already on the object when the
        // manager is created.
        provider = &object.AddComponent<BeaconAdIntegrationProvider>();
        object.AddComponent<AdsManager>();
        harness.Step(3);  // the loads started at creation are answered
    }
    void Request(AdType kind, const std::string& placement = "revive") {
        AdsManager::ShowAd({kind, placement}, [this](AdResult r) {
            result = r;
            resultThread = std::this_thread::get_id();
        });
    }
    bool StepUntilResult(int maxFrames = 120) {
        // Looks for the result before each frame, so an answer that is already there costs none;
        // after maxFrames it gives up and returns false.
        for (int i = 0; i < maxFrames && !result; ++i) harness.Step();
        return result.has_value();
    }
    void TapClose() {
        engine::Rect rect;
        ASSERT_TRUE(platform::TestAdPanel::FindCloseButtonRect(rect));
        fingers.Tap(rect.center());
    }
};

}  // namespace

TEST_F(BeaconAdIntegrationProviderTest, TheAdvertisementOnScreenDecidesTheResultDeliveredOnTheMainThread) {
    const struct {
        const char* what;
        AdType kind;
        double secondsBeforeClose;  // the rewarded countdown is 1 s
        AdResult expected;
    } cases[] = {
        {"rewarded watched", AdType::Rewarded, 1.1, AdResult::Success},
        {"rewarded closed early", AdType::Rewarded, 0.2, AdResult::Fail},
        {"interstitial closed", AdType::Interstitial, 0.0, AdResult::Success},
    };
    // The moment of closing decides a rewarded advertisement: 1.1 s is past the 1 s countdown and
    // gives Success, 0.2 s is short of it and gives Fail. An interstitial has no such condition
    // and succeeds even when closed at once.
    BuildSdk();
    BuildAdsLayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        result.reset();
        Request(c.kind);
        harness.Step(3);
        ASSERT_NE(platform::TestAdPanel::Current(), nullptr);
        // Request passes the same default placement for both kinds, but an interstitial's panel
        // must carry none.
        EXPECT_EQ(platform::TestAdPanel::Current()->placement(), c.kind == AdType::Rewarded ? "revive" : "");
        harness.StepSeconds(c.secondsBeforeClose);
        TapClose();
        ASSERT_TRUE(StepUntilResult());
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(resultThread, std::this_thread::get_id());
    }
    EXPECT_TRUE(harness.HasLog("Beacon (singleton).MEDIATION_ShowRewarded start, placement: revive"));
    EXPECT_TRUE(harness.HasLog("Beacon (singleton).MEDIATION_ShowInterstitial start"));
    EXPECT_TRUE(harness.HasLog("AdsIntegration | Ad result handled: Rewarded, Success"));
    EXPECT_TRUE(harness.HasLog("AdsIntegration | Ad result handled: Rewarded, Fail"));
}

// Asking for readiness is also what starts a load: at creation the call logs that it ends loading,
// and a later request, finding the loaded advertisement, logs that it was ready. That last log is
// expected without another frame.
TEST_F(BeaconAdIntegrationProviderTest, CreationStartsLoadingBothKindsSoThatARequestFindsOneReady) {
    BuildSdk();
    BuildAdsLayer();
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdkHasInterstitial end loading"));
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdkHasRewarded end loading"));
    EXPECT_TRUE(rig.adapter->service().IsInterstitialReady(MediationRig::INTERSTITIAL_UNIT));
    EXPECT_TRUE(rig.adapter->service().IsRewardedReady(MediationRig::REWARDED_UNIT));
    Request(AdType::Rewarded);
    EXPECT_TRUE(harness.HasLog("BeaconMaxSdkHasRewarded end was ready"));
}

TEST_F(BeaconAdIntegrationProviderTest, ANotReadyAdvertisementIsLoggedAndFails) {
    const struct {
        AdType kind;
        const char* unit;
        const char* error;
    } cases[] = {
        {AdType::Rewarded, MediationRig::REWARDED_UNIT,
         "BeaconProvider | Beacon Rewarded Error: NoFill : No advertisement is available"},
        {AdType::Interstitial, MediationRig::INTERSTITIAL_UNIT,
         "BeaconProvider | Beacon Interstitial Error: NoFill : No advertisement is available"},
    };
    platform::TestMediationSettings noFill = MediationRig::QuickSettings();
    // Set on the default unit, so that it applies to both kinds.
    noFill.defaultUnit.load = platform::TestMediationLoad::NoFill;
    BuildSdk(true, noFill);
    BuildAdsLayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        result.reset();
        Request(c.kind);
        ASSERT_TRUE(StepUntilResult());
        EXPECT_EQ(*result, AdResult::Fail);
        EXPECT_TRUE(harness.HasLog(engine::LogType::Error, c.error));
        EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
    }
}

TEST_F(BeaconAdIntegrationProviderTest, TheBannerSwitchCreatesAndDestroysTheBanner) {
    BuildSdk();
    BuildAdsLayer();
    AdsManager::SetBanner(true);
    harness.Step(3);
    std::optional<platform::TestBannerState> banner = rig.adapter->service().banner(MediationRig::BANNER_UNIT);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->visible);
    AdsManager::SetBanner(false);
    // No frame runs in between: the banner must be gone as soon as the switch returns, not just
    // hidden.
    EXPECT_FALSE(rig.adapter->service().banner(MediationRig::BANNER_UNIT));
    EXPECT_TRUE(harness.HasLog("Beacon (singleton).MEDIATION_DestroyBanner start"));
}

TEST_F(BeaconAdIntegrationProviderTest, AReadinessAnswerFromAnotherThreadShowsOnTheMainThread) {
    BuildSdk(false);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> showThread;
    std::string shownPlacement;
    // A mediation that answers its callers on threads of its own.
    beacon::Beacon::ActionMediationHasRewarded = [](beacon::SuccessCallback onSuccess, beacon::FailCallback) {
        // The join keeps the callback alive while the thread uses it by reference, and it means
        // the answer has been given before this call returns.
        if (onSuccess) std::thread([&] { onSuccess(); }).join();
    };
    beacon::Beacon::ActionMediationShowRewarded = [&](const std::string& placement, beacon::SuccessCallback onSuccess,
                                                      beacon::FailCallback) {
        showThread = std::this_thread::get_id();
        shownPlacement = placement;
        std::thread([&] { onSuccess(); }).join();
    };
    // Comes after both slots are filled, since creating the provider already asks for readiness.
    BuildAdsLayer();
    Request(AdType::Rewarded, "double_reward");
    // The readiness answer has already come by now because its thread was joined, so an empty
    // showThread shows a deliberate hand-over and not a late answer.
    EXPECT_FALSE(showThread);  // handed to the main thread, not run on the answering one
    ASSERT_TRUE(StepUntilResult(5));
    ASSERT_TRUE(showThread);
    EXPECT_EQ(*showThread, mainThread);
    EXPECT_EQ(shownPlacement, "double_reward");
    EXPECT_EQ(*result, AdResult::Success);
    EXPECT_EQ(resultThread, mainThread);
}

TEST_F(BeaconAdIntegrationProviderTest, OnADevelopmentHostEveryRequestSucceedsWithoutAnAdvertisement) {
    BuildSdk();
    // The adapter is initialised as in the other tests, so it is this switch that keeps the panel
    // away.
    beacon::BeaconEnvironment::SetDevelopmentHost(true);
    BuildAdsLayer();
    for (AdType kind : {AdType::Rewarded, AdType::Interstitial}) {
        result.reset();
        Request(kind);
        EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
        ASSERT_TRUE(StepUntilResult(2));
        EXPECT_EQ(*result, AdResult::Success);
    }
}
