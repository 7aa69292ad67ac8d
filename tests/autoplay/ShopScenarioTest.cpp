// The shop in the real menu, played through a finger: the store tab, an advertisement offer paid
// only by a watched advertisement (a failed one and one with no fill give nothing), a gem offer,
// the card of the day shown in the received-cards popup, and every count kept when the menu is
// built again.
#include <gtest/gtest.h>

#include <string>

#include "autoplay/FingerScript.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/ToastMessagePopup.h"
#include "platform/TestAdPanel.h"
#include "progression/AdRewardController.h"
#include "progression/CardDisplayPopup.h"
#include "progression/DailyCardRewardController.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/common/TestContent.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

struct ShopPlayer {
    GameInstance& game;
    autoplay::FingerScript fingers;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            fingers.BeforeFrame();
            game.h.Step();
        }
    }
    // Launches the game from its first scene and waits in the menu until it has settled.
    void Launch() {
        gk::test::SkipTutorial();
        game.h.engine().LoadSceneNow(BOOTSTRAP_SCENE);
        for (int i = 0; i < 600 && game.h.engine().activeScene().buildIndex() != MENU_SCENE; ++i) game.h.Step();
        ASSERT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
        Frames(30);
    }
    engine::GameObject* Find(const std::string& name) { return game.h.engine().activeScene().FindObject(name); }
    // Taps the middle of the named object as a finger would, and lets the tap settle.
    void Tap(const std::string& name) {
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        engine::RectTransform* rect = engine::GetRectTransform(*object);
        ASSERT_NE(rect, nullptr) << name;
        fingers.Tap(rect->ScreenRect().center());
        Frames(8);
    }
    // Waits for the test advertisement (the mediation may still be loading one), waits out its
    // countdown and closes it, as a player wanting the reward.
    void WatchAd() {
        for (int i = 0; i < 60 && !platform::TestAdPanel::Current(); ++i) Frames(1);
        ASSERT_NE(platform::TestAdPanel::Current(), nullptr);
        for (int i = 0; i < 900 && !platform::TestAdPanel::Current()->rewardEarned(); ++i) Frames(1);
        engine::Rect close;
        ASSERT_TRUE(platform::TestAdPanel::FindCloseButtonRect(close));
        fingers.Tap(close.center());
        Frames(30);
    }
    void SetAdMode(platform::TestAdMode mode) { ASSERT_TRUE(game.SetTestAdMode(mode)); }
    std::string Claims(const std::string& offer) {
        engine::GameObject* view = Find(offer);
        return view ? view->GetComponent<BaseRewardController>()->receivingAmountTmp->text() : "";
    }
    std::string Toast() {
        ToastMessagePopup* toast = ToastMessagePopup::Instance();
        return toast && toast->isShown ? toast->messageLabel->text() : "";
    }
};

int Balance(ResourceType type) { return GameInstance::Balance(type); }

}  // namespace

TEST_F(GameFixture, TheShopSellsThroughAFingerAndKeepsItsCountsWhenTheMenuIsBuiltAgain) {
    engine::Clock::SetOverride(engine::DateTime{2024, 6, 15, 10, 0, 0, 0, engine::DateTimeKind::Local}.ToTimePoint());
    GameInstance game(db);
    GameInstance::SetBalance(ResourceType::Gem, 40);
    ShopPlayer player{game, {}};
    player.Launch();
    player.Tap("StoreTab");
    player.Frames(30);

    // The free gems: a watched advertisement pays, a failed one or one with nothing to show does not.
    player.Tap("OfferFreeGemsButton");
    player.WatchAd();
    EXPECT_EQ(Balance(ResourceType::Gem), 45);
    EXPECT_EQ(player.Claims("OfferFreeGems"), "1/3");
    for (platform::TestAdMode mode : {platform::TestAdMode::Fail, platform::TestAdMode::NoFill}) {
        SCOPED_TRACE(platform::TestAdModeName(mode));
        player.SetAdMode(mode);
        player.Tap("OfferFreeGemsButton");
        player.Frames(30);
        EXPECT_EQ(platform::TestAdPanel::Current(), nullptr);
        EXPECT_EQ(player.Toast(), AdRewardController::AD_FAILED_MESSAGE);
        EXPECT_EQ(Balance(ResourceType::Gem), 45);
        EXPECT_EQ(player.Claims("OfferFreeGems"), "1/3");
    }
    player.SetAdMode(platform::TestAdMode::Fill);

    // Gold for gems, paid at once.
    player.Tap("OfferGemGoldButton");
    EXPECT_EQ(Balance(ResourceType::Gem), 35);
    EXPECT_EQ(player.Claims("OfferGemGold"), "1/3");

    // The card of the day arrives in the received-cards popup.
    auto* daily = player.Find("OfferCardOfTheDay")->GetComponent<DailyCardRewardController>();
    const ItemSO* todaysCard = daily->item;
    HeroCardSO* card = static_cast<const HeroCardItemSO*>(todaysCard)->heroCardSO;
    const int fragments = card->GetCurrentCardAmount();
    player.Tap("OfferCardOfTheDayButton");
    player.WatchAd();
    EXPECT_EQ(card->GetCurrentCardAmount(), fragments + 3);
    EXPECT_TRUE(card->GetUnlockState());
    ASSERT_TRUE(CardDisplayPopup::Instance()->isShown);
    EXPECT_EQ(CardDisplayPopup::Instance()->heroCardItemsToShow.size(), 1u);
    player.Frames(150);  // the card's flight
    player.Tap("CardDisplayDoneButton");
    EXPECT_FALSE(CardDisplayPopup::Instance()->isShown);

    // The menu built again the same day (as after a battle or a restart): the counts and the card stand.
    game.h.engine().LoadSceneNow(MENU_SCENE);
    player.Frames(5);
    EXPECT_EQ(player.Claims("OfferFreeGems"), "1/3");
    EXPECT_EQ(player.Claims("OfferGemGold"), "1/3");
    EXPECT_EQ(player.Claims("OfferCardOfTheDay"), "1/1");
    EXPECT_EQ(player.Find("OfferCardOfTheDay")->GetComponent<DailyCardRewardController>()->item, todaysCard);
    EXPECT_EQ(Balance(ResourceType::Gem), 35);
    // The one error: the production provider reports the advertisement that had no fill.
    EXPECT_EQ(game.ErrorLogs(), "BeaconProvider | Beacon Rewarded Error: NoFill : No advertisement is available\n");
    engine::Clock::SetOverride(std::nullopt);
}
