// The menu's hero panel as a player meets it, through fingers: the owned and locked sections, card
// upgrades paid with fragments and gold, the celebration, the tab's badge, received cards, and a
// card level taking effect in the next battle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroStatSO.h"
#include "interface/ToastMessagePopup.h"
#include "progression/CardCollectionManager.h"
#include "progression/CardDisplayPopup.h"
#include "progression/HeroCardController.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "progression/HeroUpgradeChecker.h"
#include "progression/UnitCardUpgradeDisplayPopup.h"
#include "progression/UnitUpgradePopup.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

constexpr int SETTLE_FRAMES = 40;  // tab moves and popup fades end within this many frames

// The menu with its Heroes tab open, on a fresh save given `gold` and the fragments in `cards`.
struct HeroMenu {
    GameInstance game;
    engine::TouchScript fingers{game.h};

    HeroMenu(const ContentDatabase& db, int gold, const std::map<std::string, int>& fragments = {}) : game(db) {
        GameInstance::SetBalance(ResourceType::Gold, gold);
        for (const auto& [name, amount] : fragments) Card(name).IncreaseCardAmount(amount);
        game.h.engine().LoadSceneNow(MENU_SCENE);
        game.h.Step(SETTLE_FRAMES);
        if (PopupHider* closer = GameInstance::DailyPopupCloser()) Tap(closer->gameObject());
        TapObject("HeroesTab/Background");
    }

    HeroCardSO& Card(const std::string& name) {
        for (const auto& kind : game.db.heroes())
            if (kind->name == name) return const_cast<HeroCardSO&>(kind->card);
        ADD_FAILURE() << "no hero " << name;
        return const_cast<HeroCardSO&>(game.db.heroes().front()->card);
    }
    HeroCardController* View(const std::string& name) {
        HeroPanelManager* panel = HeroPanelManager::Instance();
        return panel ? panel->FindCard(&Card(name)) : nullptr;
    }
    // The first object named as the path's first part (searched through the whole scene), then
    // the rest of the path below it.
    engine::GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* first = game.h.engine().activeScene().FindObject(path.substr(0, slash));
        if (!first || slash == std::string::npos) return first;
        engine::Transform* below = first->transform().Find(path.substr(slash + 1));
        return below ? &below->gameObject() : nullptr;
    }

    void Tap(const engine::GameObject& object) {
        fingers.Tap(engine::GetRectTransform(object)->ScreenRect().center());
        game.h.Step(SETTLE_FRAMES);
    }
    void TapObject(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(*object);
    }
    // Opens the upgrade popup of a hero by tapping its card.
    UnitUpgradePopup* OpenUpgrade(const std::string& name) {
        HeroCardController* view = View(name);
        EXPECT_NE(view, nullptr) << name;
        if (!view) return nullptr;
        Tap(view->gameObject());
        UnitUpgradePopup* popup = UnitUpgradePopup::Instance();
        EXPECT_TRUE(popup && popup->isShown && popup->cardSO == &Card(name)) << "tapping " << name << " opened nothing";
        return popup;
    }
    void TapUpgrade() { TapObject("UnitUpgradePopup/UnitUpgradePopupPanel/UpgradeButton"); }
    void CloseCelebration() { TapObject("UnitCardUpgradeDisplayPopup/UnitCardUpgradeDisplayPopupPanel/CelebrationContinueButton"); }

    bool BadgeShown() {
        engine::GameObject* tab = Find("HeroesTab");
        const HeroUpgradeChecker* checker = tab ? tab->GetComponent<HeroUpgradeChecker>() : nullptr;
        return checker && checker->IsShown();
    }
    std::string Toast() {
        ToastMessagePopup* toast = ToastMessagePopup::Instance();
        return toast && toast->isShown ? toast->messageLabel->text() : std::string();
    }
};

}  // namespace

// Owned cards in one section, locked ones in the other, in roster order; each with its name,
// level, fragments, a padlock exactly while locked and no arrow while nothing can be upgraded.
TEST_F(GameFixture, TheHeroPanelListsOwnedAndLockedCards) {
    HeroMenu menu(db, 0);
    HeroPanelManager* panel = HeroPanelManager::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->cardList.size(), db.heroes().size());
    std::vector<std::string> owned, locked;
    for (const auto& kind : db.heroes()) (kind->card.GetUnlockState() ? owned : locked).push_back(kind->name + "Card");
    auto namesUnder = [](const engine::Transform* section) {
        std::vector<std::string> names;
        for (const engine::Transform* child : section->children()) names.push_back(child->gameObject().name());
        return names;
    };
    EXPECT_EQ(namesUnder(panel->ownedCardParent.Get()), owned);
    EXPECT_EQ(namesUnder(panel->notOwnedCardParent.Get()), locked);
    for (const auto& kind : db.heroes()) {
        SCOPED_TRACE(kind->name);
        HeroCardController* view = menu.View(kind->name);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->nameText->text(), kind->name);
        EXPECT_EQ(view->levelText->text(), "LVL: 1");
        EXPECT_EQ(view->cardDetailText->text(), "0/" + std::to_string(kind->card.totalCardAmount[0]));
        EXPECT_EQ(view->heroIcon->sprite(), kind->card.heroIcon);
        EXPECT_EQ(view->IsLockShown(), !kind->card.GetUnlockState());
        EXPECT_FALSE(view->IsArrowShown());
    }
    EXPECT_FALSE(menu.BadgeShown());
    EXPECT_EQ(menu.game.ErrorLogs(), "");
}

// The popup shows the hero's numbers (damage with the card level), the fragments and the gold
// price; an upgrade uses the fragments and the gold, raises the level by one, and the celebration
// shows the old and new numbers once, its statistics popping in after the card's spin.
TEST_F(GameFixture, AnUpgradeSpendsFragmentsAndGoldAndCelebratesOnce) {
    HeroMenu menu(db, 1000, {{"Archer", 3}});
    HeroCardSO& card = menu.Card("Archer");
    const float damageBefore = card.GetHeroStat()->GetDamage();
    const int price = card.GetUpgradeGoldCost();
    const int needed = card.totalCardAmount[0];
    ASSERT_GT(price, 0);
    ASSERT_TRUE(menu.View("Archer")->IsArrowShown());

    UnitUpgradePopup* popup = menu.OpenUpgrade("Archer");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->nameLabel->text(), "Archer");
    EXPECT_EQ(popup->levelCounter->text(), "Level 1");
    EXPECT_EQ(popup->damageCounter->text(), HeroCardStats::Number(damageBefore));
    EXPECT_EQ(popup->fireRateCounter->text(), HeroCardStats::Number(card.GetHeroStat()->fireRate) + "/sec");
    EXPECT_EQ(popup->gridSizeCounter->text(), std::to_string(card.GetHeroStat()->GetGridSize()));
    EXPECT_EQ(popup->cardDetailCounter->text(), "3/" + std::to_string(needed));
    EXPECT_EQ(popup->upgradeCostCounter->text(), std::to_string(price));
    EXPECT_TRUE(popup->upgradeButton->interactable());

    UnitCardUpgradeDisplayPopup* celebration = UnitCardUpgradeDisplayPopup::Instance();
    ASSERT_NE(celebration, nullptr);
    int celebrations = 0;
    celebration->PopupShownEvent.Subscribe([&celebrations] { ++celebrations; });
    menu.TapUpgrade();
    EXPECT_EQ(card.GetLevel(), 2);
    EXPECT_EQ(card.GetCurrentCardAmount(), 3 - needed);
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), 1000 - price);
    EXPECT_FALSE(popup->isShown);
    ASSERT_TRUE(celebration->isShown);
    EXPECT_EQ(celebration->levelCounter->text(), "1 \u2192 2");
    EXPECT_EQ(celebration->damageCounter->text(), HeroCardStats::Number(damageBefore) + " \u2192 " +
                                                      HeroCardStats::Number(card.GetHeroStat()->GetDamage()));
    EXPECT_GT(card.GetHeroStat()->GetDamage(), damageBefore);
    // The statistics wait for the spin (1.2 s) and the punch (0.7 s), then pop in 0.4 s apart.
    const auto& cells = celebration->gridRect->children();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front()->localScale().x, 0.0f);
    menu.game.h.Step(60 * 4);
    for (const engine::Transform* cell : cells) EXPECT_FLOAT_EQ(cell->localScale().x, 1.0f);
    EXPECT_EQ(celebrations, 1);
    menu.CloseCelebration();
    EXPECT_FALSE(celebration->isShown);
    EXPECT_EQ(celebrations, 1);
    EXPECT_EQ(menu.View("Archer")->levelText->text(), "LVL: 2");
    EXPECT_EQ(menu.game.ErrorLogs(), "");
}

// Two taps on the upgrade button in quick succession (the second lands while the popup fades
// out) level the card up once, even with fragments and gold for two levels.
TEST_F(GameFixture, ADoubleTapOnUpgradeRaisesTheLevelOnce) {
    HeroMenu menu(db, 5000, {{"Archer", 50}});
    HeroCardSO& card = menu.Card("Archer");
    ASSERT_NE(menu.OpenUpgrade("Archer"), nullptr);
    engine::GameObject* button = menu.Find("UnitUpgradePopup/UnitUpgradePopupPanel/UpgradeButton");
    ASSERT_NE(button, nullptr);
    const glm::vec2 at = engine::GetRectTransform(*button)->ScreenRect().center();
    menu.fingers.Tap(at).Tap(at);
    // The tap that reaches the button after the first level-up finds no card on display.
    UnitUpgradePopup::Instance()->OnTapUpgradeButton();
    menu.game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(card.GetLevel(), 2);
    EXPECT_EQ(card.GetCurrentCardAmount(), 50 - card.totalCardAmount[0]);
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), 5000 - card.upgradeGoldCost[0]);
    EXPECT_EQ(menu.game.ErrorLogs(), "");
}

// Too few fragments: the button cannot be tapped, and an upgrade asked for anyway only says why.
// Too little gold: the tap says so. Either way nothing changes.
TEST_F(GameFixture, AnUpgradeThatCannotBePaidChangesNothing) {
    struct Case {
        const char* name;
        int gold;
        int fragments;
        const char* toast;
        bool tappable;
    };
    const Case cases[] = {
        {"too few fragments", 5000, 1, UnitUpgradePopup::NO_FRAGMENTS_MESSAGE, false},
        {"too little gold", 99, 2, UnitUpgradePopup::NO_GOLD_MESSAGE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroMenu menu(db, c.gold, {{"Archer", c.fragments}});
        HeroCardSO& card = menu.Card("Archer");
        ASSERT_LT(c.gold < card.GetUpgradeGoldCost() ? 0 : 1, 2);
        UnitUpgradePopup* popup = menu.OpenUpgrade("Archer");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->upgradeButton->interactable(), c.tappable);
        if (c.tappable) menu.TapUpgrade();
        else popup->OnTapUpgradeButton();
        menu.game.h.Step(2);
        EXPECT_EQ(menu.Toast(), c.toast);
        EXPECT_EQ(card.GetLevel(), 1);
        EXPECT_EQ(card.GetCurrentCardAmount(), c.fragments);
        EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), c.gold);
        EXPECT_TRUE(popup->isShown);
        EXPECT_FALSE(UnitCardUpgradeDisplayPopup::Instance()->isShown);
        EXPECT_EQ(menu.game.ErrorLogs(), "");
    }
}

// The tab's badge is up while any card can be upgraded and goes off with the last upgrade; an
// upgraded card keeps its arrow only while its remaining fragments cover the next level.
TEST_F(GameFixture, TheBadgeTurnsOffAfterTheLastUpgradableCard) {
    HeroMenu menu(db, 5000, {{"Archer", 2}, {"Slinger", 2 + 4}});
    EXPECT_TRUE(menu.BadgeShown());
    ASSERT_NE(menu.OpenUpgrade("Slinger"), nullptr);
    menu.TapUpgrade();
    menu.CloseCelebration();
    EXPECT_TRUE(menu.View("Slinger")->IsArrowShown()) << "4 fragments left cover level 2 to 3";
    ASSERT_NE(menu.OpenUpgrade("Slinger"), nullptr);
    menu.TapUpgrade();
    menu.CloseCelebration();
    EXPECT_FALSE(menu.View("Slinger")->IsArrowShown());
    EXPECT_TRUE(menu.BadgeShown()) << "the archer can still be upgraded";
    ASSERT_NE(menu.OpenUpgrade("Archer"), nullptr);
    menu.TapUpgrade();
    menu.CloseCelebration();
    EXPECT_FALSE(menu.View("Archer")->IsArrowShown());
    EXPECT_FALSE(menu.BadgeShown());
    EXPECT_EQ(menu.game.ErrorLogs(), "");
}

// The first fragments of a locked card unlock it: its view moves to the end of the owned section
// and loses its padlock; the fragments count towards its first level-up.
TEST_F(GameFixture, TheFirstFragmentsOfALockedCardMoveItToTheOwned) {
    HeroMenu menu(db, 0);
    HeroCardSO& card = menu.Card("FrostMage");
    ASSERT_FALSE(card.GetUnlockState());
    HeroPanelManager* panel = HeroPanelManager::Instance();
    HeroCardController* view = menu.View("FrostMage");
    ASSERT_TRUE(view && view->IsLockShown());
    ASSERT_EQ(view->transform().parent(), panel->notOwnedCardParent.Get());

    CardCollectionManager::Instance()->AddCard(card.totalCardAmount[0], &card);
    menu.game.h.Step(2);
    EXPECT_EQ(view->transform().parent(), panel->ownedCardParent.Get());
    EXPECT_EQ(panel->ownedCardParent->children().back(), &view->transform());
    EXPECT_FALSE(view->IsLockShown());
    EXPECT_TRUE(view->IsArrowShown());
    EXPECT_TRUE(menu.BadgeShown());
    EXPECT_EQ(menu.Toast(), "FrostMage Unlock!");

    // A second row of owned cards pushes the locked section down instead of covering it.
    for (const char* name : {"StormMage", "Druid"}) CardCollectionManager::Instance()->AddCard(1, &menu.Card(name));
    menu.game.h.Step(2);
    ASSERT_GT(panel->ownedCardParent->childCount(), 5);
    const auto top = [](const engine::Transform* section) {
        return engine::GetRectTransform(section->children().front()->gameObject())->ScreenRect();
    };
    const auto bottom = [](const engine::Transform* section) {
        return engine::GetRectTransform(section->children().back()->gameObject())->ScreenRect();
    };
    EXPECT_GT(bottom(panel->ownedCardParent.Get()).min().y, top(panel->notOwnedCardParent.Get()).max().y);
    EXPECT_EQ(menu.game.ErrorLogs(), "");
}

// Cards received in one frame open one card display showing them all; a card received while it
// is open joins it; Done empties it.
TEST_F(GameFixture, CardsReceivedTogetherShowInOneCardDisplay) {
    HeroMenu menu(db, 0);
    CardDisplayPopup* display = CardDisplayPopup::Instance();
    ASSERT_NE(display, nullptr);
    int openings = 0;
    display->PopupShownEvent.Subscribe([&openings] { ++openings; });
    CardCollectionManager* cards = CardCollectionManager::Instance();
    cards->AddCard(2, &menu.Card("Archer"));
    cards->AddCard(1, &menu.Card("Druid"));
    menu.game.h.Step(SETTLE_FRAMES);
    ASSERT_TRUE(display->isShown);
    EXPECT_EQ(display->DisplayedCount(), 2);
    cards->AddCard(3, &menu.Card("Slinger"));
    menu.game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(display->DisplayedCount(), 3);
    EXPECT_EQ(openings, 1);

    menu.TapObject("CardDisplayPopup/CardDisplayPopupPanel/CardDisplayDoneButton");
    menu.game.h.Step(2);
    EXPECT_FALSE(display->isShown);
    EXPECT_EQ(display->DisplayedCount(), 0);
    EXPECT_TRUE(display->heroCardItemsToShow.empty());
    menu.game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(menu.game.ErrorLogs(), "");
}

// A level raised in the menu is the level the next battle's heroes fight with.
TEST_F(GameFixture, TheNextBattleUsesTheUpgradedLevel) {
    std::map<std::string, float> before;
    {
        std::map<std::string, int> fragments;
        for (const auto& kind : db.heroes())
            if (kind->card.GetUnlockState()) fragments[kind->name] = kind->card.totalCardAmount[0];
        HeroMenu menu(db, 5000, fragments);
        for (const auto& [name, amount] : fragments) {
            before[name] = menu.Card(name).GetHeroStat()->GetDamage();
            ASSERT_NE(menu.OpenUpgrade(name), nullptr);
            menu.TapUpgrade();
            menu.CloseCelebration();
            ASSERT_EQ(menu.Card(name).GetLevel(), 2);
        }
        menu.game.EnterBattle();
        BackpackManager* roster = BackpackManager::Instance();
        ASSERT_TRUE(roster && !roster->summonedHeroes.empty());
        for (const auto& hero : roster->summonedHeroes) {
            const HeroAttackController* attack = hero ? hero->GetComponent<HeroAttackController>() : nullptr;
            ASSERT_NE(attack, nullptr);
            const std::string& name = attack->statSO->name;
            SCOPED_TRACE(name);
            ASSERT_TRUE(before.count(name));
            EXPECT_GT(attack->damage, before[name]);
            EXPECT_FLOAT_EQ(attack->damage, attack->statSO->GetDamage());
        }
        EXPECT_EQ(menu.game.ErrorLogs(), "");
    }
}
