// The levels' battle scene as a player meets it: a locked cell opened for gems through its
// padlock and the unlock popup, with fingers through the real camera; the popups' balances, the
// win popup's hero card and the gold counter's feedback while the game is paused.
#include <gtest/gtest.h>

#include "battle/ResumeDataManager.h"
#include "battle/RevivePopup.h"
#include "battle/WinPopup.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/HeroCardView.h"
#include "content/kit/RewardView.h"
#include "content/scenes/GameScenes.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "heroes/BackpackManager.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridCellUnlockPopup.h"
#include "heroes/GridController.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/ItemLister.h"
#include "progression/ResourceManager.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/common/TestContent.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

TEST_F(GameFixture, ALockedCellOpensForGemsThroughItsPadlock) {
    GameInstance game(db);
    GameInstance::SetBalance(ResourceType::Gem, 50);
    game.EnterBattle();
    GridController* battle = BackpackManager::Instance()->gameplayGrid.Get();
    ASSERT_NE(battle, nullptr);
    GridCell* locked = nullptr;
    for (const auto& [key, ref] : battle->cellDictionary)
        if (ref && ref->isLocked && (!locked || ref->lockIcon->GetUnlockCost() < locked->lockIcon->GetUnlockCost()))
            locked = ref.Get();
    ASSERT_NE(locked, nullptr) << "the content locks no battle cell";
    const int cost = locked->lockIcon->GetUnlockCost();

    engine::TouchScript fingers(game.h);
    const glm::vec3 padlock = locked->lockIcon->transform().position();
    fingers.Tap(glm::vec2(engine::Camera::main()->WorldToScreenPoint(padlock)));
    game.h.Step(40);
    GridCellUnlockPopup* popup = GridCellUnlockPopup::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isShown);
    ASSERT_TRUE(popup->gemButton->IsInteractable());
    fingers.Tap(engine::GetRectTransform(popup->gemButton->gameObject())->ScreenRect().center());
    game.h.Step(40);

    EXPECT_FALSE(locked->isLocked);
    EXPECT_FALSE(popup->isShown);
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gem), 50 - cost);
    GridController::Data record;
    ASSERT_TRUE(ResumeDataManager::TryLoad(GridController::SAVE_NAME, record));
    EXPECT_EQ(record.unlockedCellPoses.size(), 1u);
    EXPECT_EQ(game.ErrorLogs(), "");
}

// A balance in a popup carries its currency's icon, so it does not read as a second price.
TEST_F(GameFixture, ThePopupsShowTheBalanceWithItsCurrencyIcon) {
    GameInstance game(db);
    game.EnterBattle();
    const CurrencySettings* gem = db.FindCurrency(ResourceType::Gem);
    const CurrencySettings* revive = db.FindCurrency(db.economy().revive.currency);
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(revive, nullptr);
    struct Case {
        const char* popup;
        engine::Text* balance;
        std::string icon;
    };
    ASSERT_NE(GridCellUnlockPopup::Instance(), nullptr);
    ASSERT_NE(RevivePopup::Instance(), nullptr);
    for (const Case& c : {Case{"unlock", GridCellUnlockPopup::Instance()->gemDisplayText.Get(), gem->icon},
                          Case{"revive", RevivePopup::Instance()->gemDisplayText.Get(), revive->icon}}) {
        SCOPED_TRACE(c.popup);
        ASSERT_NE(c.balance, nullptr);
        engine::Transform* row = c.balance->transform().parent();
        engine::Transform* icon = row ? row->Find("BalanceIcon") : nullptr;
        ASSERT_NE(icon, nullptr);
        const auto* image = icon->gameObject().GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(c.icon.empty());
        EXPECT_EQ(image->sprite(), c.icon);
    }
    EXPECT_EQ(game.ErrorLogs(), "");
}

// The first level gives a hero card: the win popup shows it as that hero's card, with its painted
// icon, its name and the amount, beside the currencies' tiles.
TEST_F(GameFixture, TheWinPopupShowsAHeroCardRewardAsTheHerosCard) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    game.EnterBattle();
    const HeroCardItemSO* reward = nullptr;
    int amount = 0;
    for (const Item& item : db.levels().at(1).successRewards)
        if (const auto* card = dynamic_cast<const HeroCardItemSO*>(item.itemSO)) reward = card, amount = item.amount;
    ASSERT_TRUE(reward && reward->heroCardSO) << "the first level gives no hero card";
    const HeroCardSO& card = *reward->heroCardSO;

    WinPopup* win = WinPopup::Instance();
    ASSERT_NE(win, nullptr);
    win->Show();
    game.h.Step(30);
    ASSERT_NE(win->rewardLister.Get(), nullptr);
    std::vector<const HeroCardView*> cards;
    size_t tiles = 0;
    for (const auto& displayer : win->rewardLister->displayedItems) {
        ASSERT_TRUE(displayer);
        const RewardView* view = displayer->gameObject().GetComponent<RewardView>();
        ASSERT_NE(view, nullptr);
        if (view->heroCard->gameObject().activeInHierarchy()) cards.push_back(view->heroCard.Get());
        if (view->tile->activeInHierarchy()) ++tiles;
    }
    EXPECT_EQ(cards.size() + tiles, db.levels().front().successRewards.size());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->nameText->text(), card.heroName);
    EXPECT_EQ(cards[0]->captionText->text(), "x" + std::to_string(amount));
    EXPECT_EQ(cards[0]->icon->sprite(), card.heroIcon);
    const engine::Texture* icon = engine::Texture::Find(card.heroIcon);
    EXPECT_TRUE(icon && icon->hasPixels()) << "the card's icon is not painted in the battle";
    EXPECT_EQ(cards[0]->frame->color(), card.statSO->heroColor);
    EXPECT_EQ(game.ErrorLogs(), "");
}

// The end-of-level popups stop game time; a gain shown then must still fade back to the plain counter.
TEST_F(GameFixture, AGainWhileTheGameIsPausedReturnsTheCounterToWhite) {
    GameInstance game(db);
    game.EnterBattle();
    ResourceController* gold = ResourceManager::Instance()->GetResource(ResourceType::Gold);
    ASSERT_NE(gold, nullptr);
    game.h.SetTimeScale(0);
    gold->AddResource(5, true);
    game.h.Step(2);
    EXPECT_NE(gold->resourceCountText->color(), glm::vec4(1.0f));  // flashing green
    EXPECT_EQ(gold->addedResourceCountText->text(), "+5");
    EXPECT_GT(gold->addedResourceCountText->alpha(), 0.5f);
    game.h.Step(180, 1.0 / 60.0);
    const glm::vec4 color = gold->resourceCountText->color();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(color[i], 1.0f, 1e-4f) << "channel " << i;
    EXPECT_NEAR(gold->addedResourceCountText->alpha(), 0.0f, 1e-4f);
    EXPECT_NEAR(gold->resourceIcon->localScale().x, 1.0f, 1e-4f);
}
