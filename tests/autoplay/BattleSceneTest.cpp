// The levels' battle scene as a player meets it: a locked cell opened for gems through its
// padlock and the unlock popup, with fingers through the real camera; the popups' balances, the
// win popup's hero card and the gold counter's feedback while the game is paused.
#include <gtest/gtest.h>

#include "battle/DamageStatistics.h"
#include "battle/DamageStatsPanel.h"
#include "battle/LevelDamageStatsView.h"
#include "battle/ResumeDataManager.h"
#include "battle/RevivePopup.h"
#include "battle/WinPopup.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/HeroCardView.h"
#include "content/kit/HeroTemplates.h"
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
    // Set before the battle is entered, so the scene starts with a known balance from which the
    // cost is later subtracted.
    GameInstance::SetBalance(ResourceType::Gem, 50);
    game.EnterBattle();
    GridController* battle = BackpackManager::Instance()->gameplayGrid.Get();
    ASSERT_NE(battle, nullptr);
    GridCell* locked = nullptr;
    // Looks for the cheapest locked cell, skipping empty references, so that the 50 gems go as far
    // as they can. On equal costs the cell met first stays, because the comparison is strict.
    for (const auto& [key, ref] : battle->cellDictionary)
        if (ref && ref->isLocked && (!locked || ref->lockIcon->GetUnlockCost() < locked->lockIcon->GetUnlockCost()))
            locked = ref.Get();
    ASSERT_NE(locked, nullptr) << "the content locks no battle cell";
    // Read before the tap, so that the balance check at the end does not rely on the padlock of a
    // cell that is already open.
    const int cost = locked->lockIcon->GetUnlockCost();

    engine::TouchScript fingers(game.h);
    // The padlock stands in the world, so its position goes through the camera to become a screen
    // point; the popup's button further down is a widget and gives its screen rectangle directly.
    const glm::vec3 padlock = locked->lockIcon->transform().position();
    fingers.Tap(glm::vec2(engine::Camera::main()->WorldToScreenPoint(padlock)));
    // Gives the popup frames to open before its state is read and its button tapped.
    game.h.Step(40);
    GridCellUnlockPopup* popup = GridCellUnlockPopup::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isShown);
    // Checked apart from the tap: a button that cannot be pressed would otherwise show up only as
    // a cell that stayed locked.
    ASSERT_TRUE(popup->gemButton->IsInteractable());
    fingers.Tap(engine::GetRectTransform(popup->gemButton->gameObject())->ScreenRect().center());
    game.h.Step(40);

    EXPECT_FALSE(locked->isLocked);
    EXPECT_FALSE(popup->isShown);
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gem), 50 - cost);
    // The opened cell must also be in the stored record of the battle, and it must be the only one
    // there, so that a resumed battle can find it open.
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
    // The currency of a revive is set in the economy's content, so the expected icon is looked up
    // from there and not assumed to be the gem's.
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
        // The icon is found as a child named "BalanceIcon" of the row that holds the balance text;
        // renaming it or moving the text out of that row breaks this lookup.
        engine::Transform* row = c.balance->transform().parent();
        engine::Transform* icon = row ? row->Find("BalanceIcon") : nullptr;
        ASSERT_NE(icon, nullptr);
        const auto* image = icon->gameObject().GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        // Two empty names would compare equal below, so the content must name an icon first.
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
    // Any hero card among the rewards will do; with several, the last one would be kept, but the
    // check for exactly one card further down rules that out.
    const HeroCardItemSO* reward = nullptr;
    int amount = 0;
    for (const Item& item : db.levels().at(1).successRewards)
        if (const auto* card = dynamic_cast<const HeroCardItemSO*>(item.itemSO)) reward = card, amount = item.amount;
    // Both pointers are needed: the item alone does not say which hero's card it gives.
    ASSERT_TRUE(reward && reward->heroCardSO) << "the first level gives no hero card";
    const HeroCardSO& card = *reward->heroCardSO;

    WinPopup* win = WinPopup::Instance();
    ASSERT_NE(win, nullptr);
    // Shown directly, without fighting the battle: only the popup's content matters here.
    win->Show();
    game.h.Step(30);
    ASSERT_NE(win->rewardLister.Get(), nullptr);
    std::vector<const HeroCardView*> cards;
    size_t tiles = 0;
    for (const auto& displayer : win->rewardLister->displayedItems) {
        ASSERT_TRUE(displayer);
        const RewardView* view = displayer->gameObject().GetComponent<RewardView>();
        ASSERT_NE(view, nullptr);
        // One reward view carries both a hero card and a plain tile. Which of them is active in
        // the hierarchy tells how the reward is shown, so an inactive one is not counted.
        if (view->heroCard->gameObject().activeInHierarchy()) cards.push_back(view->heroCard.Get());
        if (view->tile->activeInHierarchy()) ++tiles;
    }
    EXPECT_EQ(cards.size() + tiles, db.levels().front().successRewards.size());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->nameText->text(), card.heroName);
    EXPECT_EQ(cards[0]->captionText->text(), "x" + std::to_string(amount));
    EXPECT_EQ(cards[0]->icon->sprite(), card.heroIcon);
    // The right sprite name does not prove that there is a picture behind it, so the texture
    // itself is looked up and asked for pixels.
    const engine::Texture* icon = engine::Texture::Find(card.heroIcon);
    EXPECT_TRUE(icon && icon->hasPixels()) << "the card's icon is not painted in the battle";
    // The frame takes its colour from the hero's stats, not from the card.
    EXPECT_EQ(cards[0]->frame->color(), card.statSO->heroColor);
    EXPECT_EQ(game.ErrorLogs(), "");
}

// The end-of-level popups stop game time; a gain shown then must still fade back to the plain counter.
TEST_F(GameFixture, AGainWhileTheGameIsPausedReturnsTheCounterToWhite) {
    GameInstance game(db);
    game.EnterBattle();
    ResourceController* gold = ResourceManager::Instance()->GetResource(ResourceType::Gold);
    ASSERT_NE(gold, nullptr);
    // With a time scale of 0 scaled time stands still, so a fade that ran on it would never end.
    game.h.SetTimeScale(0);
    gold->AddResource(5, true);
    // Two frames are enough to catch the gain near its start, while the counter is tinted and the
    // "+5" is still more than half opaque.
    game.h.Step(2);
    EXPECT_NE(gold->resourceCountText->color(), glm::vec4(1.0f));  // flashing green
    EXPECT_EQ(gold->addedResourceCountText->text(), "+5");
    EXPECT_GT(gold->addedResourceCountText->alpha(), 0.5f);
    // 180 frames of 1/60 second are three seconds of real time, enough for the feedback to finish
    // although the game is still paused.
    game.h.Step(180, 1.0 / 60.0);
    const glm::vec4 color = gold->resourceCountText->color();
    // All four channels are compared, alpha included, so a counter that turned white but stayed
    // transparent would fail too.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(color[i], 1.0f, 1e-4f) << "channel " << i;
    EXPECT_NEAR(gold->addedResourceCountText->alpha(), 0.0f, 1e-4f);
    // The icon's size is part of the feedback to be undone and must be back at its plain scale.
    EXPECT_NEAR(gold->resourceIcon->localScale().x, 1.0f, 1e-4f);
}

// The damage statistics as a player sees them: the battle's button opens the panel of the wave's
// top heroes (closed, it does not even update), and the win popup's Stats view lists the level's
// damage per hero type, most first, with its share.
TEST_F(GameFixture, TheStatsButtonsShowTheWavesTopHeroesAndTheLevelsDamagePerType) {
    // The test takes the first two hero types by index, so the content must have that many.
    ASSERT_GE(db.heroes().size(), 2u);
    GameInstance game(db);
    gk::test::SkipTutorial();
    game.EnterBattle();
    DamageStatistics* stats = DamageStatistics::Instance();
    DamageStatsPanel* panel = game.h.engine().FindObjectOfType<DamageStatsPanel>();
    ASSERT_TRUE(stats && panel);
    EXPECT_FALSE(panel->enabled());
    EXPECT_FALSE(panel->panel->gameObject().activeInHierarchy());

    const HeroStatSO& first = db.heroes()[0]->stat;
    const HeroStatSO& second = db.heroes()[1]->stat;
    // Registers a hero for a source of its own, fills in type and merge level, then hands the
    // source back through UpdateHero, so that damage recorded later can be shown under that name
    // and level. Merge levels count from 0 and are shown from 1: a 2 here reads "Lv 3" in the
    // panel.
    auto hero = [&](const HeroStatSO& type, int level) {
        DamageSource source = stats->RegisterHero();
        source.heroType = &type;
        source.mergeLevel = static_cast<int8_t>(level);
        stats->UpdateHero(source);
        return source;
    };
    // `a` and `c` share a type but differ in level. The panel lists them as two heroes, while the
    // win popup adds them up under one type.
    const DamageSource a = hero(first, 0), b = hero(second, 2), c = hero(first, 1);
    stats->Record(a, 30);
    stats->Record(b, 150);
    stats->Record(c, 20);

    engine::TouchScript fingers(game.h);
    // An ASSERT in here leaves only the lambda, not the test, so a missing button is reported and
    // the checks after the tap still run.
    auto tap = [&](engine::Button* button) {
        ASSERT_NE(button, nullptr);
        fingers.Tap(engine::GetRectTransform(button->gameObject())->ScreenRect().center());
        game.h.Step(10);
    };
    tap(panel->toggleButton.Get());
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->enabled());
    // Rows go by damage, 150, 30, 20, and not by the order of registering; a row without a hero is
    // left with empty text.
    EXPECT_EQ(panel->rows[0]->text(), second.name + " Lv 3: 150");
    EXPECT_EQ(panel->rows[1]->text(), first.name + " Lv 1: 30");
    EXPECT_EQ(panel->rows[2]->text(), first.name + " Lv 2: 20");
    EXPECT_EQ(panel->rows[3]->text(), "");
    stats->Record(a, 200);  // shown after the next redraw
    // The open panel does not follow each hit at once, so half a second is given for a redraw. 30
    // + 200 makes 230, which moves this hero from the second row to the first.
    game.h.StepSeconds(0.5);
    EXPECT_EQ(panel->rows[0]->text(), first.name + " Lv 1: 230");
    tap(panel->toggleButton.Get());
    EXPECT_FALSE(panel->IsOpen());
    // Closing must switch off the component as well as hide the panel, otherwise it would go on
    // updating unseen.
    EXPECT_FALSE(panel->enabled());
    EXPECT_FALSE(panel->panel->gameObject().activeInHierarchy());

    WinPopup* win = WinPopup::Instance();
    ASSERT_NE(win, nullptr);
    win->Show();
    game.h.Step(30);
    LevelDamageStatsView* view = win->gameObject().GetComponentInChildren<LevelDamageStatsView>(true);
    ASSERT_NE(view, nullptr);
    // The popup opens with the statistics hidden; they appear only after a tap on the button.
    EXPECT_FALSE(view->view->gameObject().activeInHierarchy());
    tap(view->statsButton.Get());
    ASSERT_TRUE(view->IsShown());
    EXPECT_EQ(view->buttonLabel->text(), LevelDamageStatsView::HIDE_CAPTION);
    // The first type has 230 + 20 = 250 of 400, or 62.5 %, and the second 150, or 37.5 %. Each
    // share is rounded up from its half on its own, so the two add up to 101 %.
    EXPECT_EQ(view->rows[0]->text(), first.name + ": 250 (63%)");
    EXPECT_EQ(view->rows[1]->text(), second.name + ": 150 (38%)");
    EXPECT_EQ(view->rows[2]->text(), "");
    // The total is the sum of the four records: 30 + 150 + 20 + 200.
    EXPECT_EQ(view->totalText->text(), "Total: 400");
    // The same button hides the view again, and the player must then have the continue button to
    // leave the popup.
    tap(view->statsButton.Get());
    EXPECT_FALSE(view->view->gameObject().activeInHierarchy());
    EXPECT_TRUE(win->continueButton->gameObject().activeInHierarchy());
    EXPECT_EQ(game.ErrorLogs(), "");
}
