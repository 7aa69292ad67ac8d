// The menu scene as a player meets it: the Heroes tab shows every hero as its card.
#include <gtest/gtest.h>

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/HeroCardView.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Texture.h"
#include "progression/HeroCardController.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

// One card per hero in roster order, with its painted icon, its name, its level and fragments,
// locked heroes dimmed and padlocked.
TEST_F(GameFixture, TheHeroesTabShowsACardPerHeroWithItsName) {
    GameInstance game(db);
    game.h.engine().LoadSceneNow(MENU_SCENE);
    game.h.Step(5);
    HeroPanelManager* panel = HeroPanelManager::Instance();
    ASSERT_NE(panel, nullptr);
    const auto& heroes = db.heroes();
    ASSERT_EQ(panel->cardList.size(), heroes.size());
    for (size_t i = 0; i < heroes.size(); ++i) {
        const HeroCardSO& card = heroes[i]->card;
        SCOPED_TRACE(card.heroName);
        HeroCardController* controller = panel->cardList[i].Get();
        ASSERT_TRUE(controller && controller->heroSO == &card);
        const auto* view = controller->GetComponent<HeroCardView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->nameText->text(), card.heroName);
        EXPECT_EQ(view->icon->sprite(), card.heroIcon);
        const engine::Texture* icon = engine::Texture::Find(card.heroIcon);
        EXPECT_TRUE(icon && icon->hasPixels());
        EXPECT_EQ(controller->levelText->text(), "LVL: " + std::to_string(card.GetLevel()));
        EXPECT_EQ(controller->cardDetailText->text(), card.GetCardDetail());
        EXPECT_EQ(controller->IsLockShown(), !card.GetUnlockState());
        if (card.GetUnlockState()) EXPECT_EQ(view->frame->color(), card.statSO->heroColor);
        else EXPECT_NE(view->frame->color(), card.statSO->heroColor);
    }
    EXPECT_EQ(game.ErrorLogs(), "");
}
