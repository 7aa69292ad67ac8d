// The end-of-level popups with an ads layer whose results arrive when the test says so: failed
// advertisements, and results that come late (after Cancel, after a gem revive, after the
// doubling's popup has gone with its scene).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "monetization/AdsManager.h"
#include "monetization/IAdsIntegrationProvider.h"
#include "tests/battle/EndOfLevelScene.h"

using namespace game;

namespace {

// Records each request; the test answers it with Answer, as a mediation service would later.
class HeldAdsProvider : public engine::Behaviour, public IAdsIntegrationProvider {
public:
    std::vector<AdRequest> requests;

    IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdResultDelegate handler) override {
        return finished.Subscribe(std::move(handler));
    }
    void UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) override {
        finished.Unsubscribe(token);
    }
    void ShowAd(const AdRequest& request) override { requests.push_back(request); }
    void SetBanner(bool) override {}

    void Answer(AdResult result) { finished.Raise(AdType::Rewarded, result); }

private:
    IntegrationAdFinishedEvent finished;
};

struct EndOfLevelAds : ::testing::Test, gk::test::EndOfLevelScene {
    HeldAdsProvider* ads = nullptr;

    EndOfLevelAds() {
        // The ads layer lives from the entry scene on and survives the battle.
        h.BuildScene([this](engine::Scene& s) {
            engine::GameObject& object = s.CreateObject("Ads");
            ads = &object.AddComponent<HeldAdsProvider>();
            object.AddComponent<AdsManager>();
        });
    }

    // The provider reports; the ads layer delivers in its next frame update.
    void Deliver(AdResult result) {
        ads->Answer(result);
        h.Step();
    }
    void TapAdRevive() { revive->adReviveButton->onClick.Raise(); }
    void TapDoubleReward() { win->doubleRewardButton->onClick.Raise(); }
};

}  // namespace

TEST_F(EndOfLevelAds, AFailedAdvertisementLeavesTheRevivePopupUsable) {
    Build();
    Fall();
    TapAdRevive();
    TapAdRevive();  // one request at a time
    ASSERT_EQ(ads->requests.size(), 1u);
    EXPECT_EQ(ads->requests[0].rwItem, "revive_castle");
    Deliver(AdResult::Fail);
    EXPECT_TRUE(revive->isShown);
    EXPECT_FALSE(castle->IsAlive());
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(toast->messageLabel->text(), RevivePopup::AD_FAILED_MESSAGE);
    EXPECT_EQ(timer->timerBlockers, 1);

    // Trying again works.
    TapAdRevive();
    ASSERT_EQ(ads->requests.size(), 2u);
    Deliver(AdResult::Success);
    EXPECT_TRUE(castle->IsAlive());
    EXPECT_FALSE(revive->isShown);
    EXPECT_EQ(timer->timerBlockers, 0);
    EXPECT_EQ(h.CountLogs("PlayerRevive Rewarded"), 1u);
}

TEST_F(EndOfLevelAds, ALateSuccessAfterCancelChangesNothing) {
    Build();
    Fall();
    TapAdRevive();
    revive->cancelButton->onClick.Raise();
    ASSERT_TRUE(fail->isShown);
    const int gold = goldCounter->GetResource();

    Deliver(AdResult::Success);
    EXPECT_FALSE(castle->IsAlive());
    EXPECT_FALSE(revive->data.isRevived);
    EXPECT_FALSE(ResumeFileExists("Revive"));
    EXPECT_TRUE(fail->isShown);
    // The fail popup's pause stands.
    EXPECT_EQ(timer->timerBlockers, 1);
    h.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(goldCounter->GetResource(), gold);
    EXPECT_EQ(h.CountLogs("PlayerRevive"), 0u);
}

TEST_F(EndOfLevelAds, AGemReviveWhileAnAdvertisementPlaysRevivesOnce) {
    Build();
    Fall();
    TapAdRevive();
    revive->gemReviveButton->onClick.Raise();
    ASSERT_TRUE(castle->IsAlive());
    EXPECT_EQ(timer->timerBlockers, 0);

    Deliver(AdResult::Success);
    EXPECT_EQ(gemCounter->GetResource(), STARTING_GEMS - REVIVE_COST);
    EXPECT_EQ(h.CountLogs("PlayerRevive"), 1u);
    EXPECT_EQ(timer->timerBlockers, 0);
    // The late result must not have taken a pause back from anyone either.
    timer->Pause();
    EXPECT_EQ(timer->timerBlockers, 1);
    timer->Resume();
    EXPECT_FALSE(revive->isShown);
}

TEST_F(EndOfLevelAds, DoublingAfterAFailedAdvertisementAndOnce) {
    StoreCurrentLevel(1);
    Build();
    win->Show();
    const int gold = goldCounter->GetResource();
    TapDoubleReward();
    Deliver(AdResult::Fail);
    EXPECT_EQ(toast->messageLabel->text(), WinPopup::AD_FAILED_MESSAGE);
    EXPECT_TRUE(win->doubleRewardButton->interactable());
    EXPECT_EQ(goldCounter->GetResource(), gold);

    TapDoubleReward();
    ASSERT_EQ(ads->requests.size(), 2u);
    EXPECT_EQ(ads->requests[1].rwItem, "double_level_reward");
    Deliver(AdResult::Success);
    EXPECT_EQ(goldCounter->GetResource(), gold + 30);
    EXPECT_FALSE(win->doubleRewardButton->interactable());
    TapDoubleReward();
    EXPECT_EQ(ads->requests.size(), 2u);
}

TEST_F(EndOfLevelAds, AResultForAWinPopupThatIsGoneIsDropped) {
    StoreCurrentLevel(1);
    Build();
    win->Show();
    TapDoubleReward();
    win->continueButton->onClick.Raise();
    h.Step(2);
    ASSERT_EQ(h.engine().activeScene().name(), "Menu");
    ASSERT_EQ(WinPopup::Instance(), nullptr);

    Deliver(AdResult::Success);
    EXPECT_TRUE(h.HasLog("its requester is gone"));
}
