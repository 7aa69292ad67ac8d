// The menu scene as a player meets it: the Heroes tab shows every hero as its card.
#include <gtest/gtest.h>

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/HeroCardView.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Texture.h"
#include "progression/HeroCardSO.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

// One card per hero in roster order, with its painted icon, its name and its level, locked heroes
// dimmed with "Locked" instead.
TEST_F(GameFixture, TheHeroesTabShowsACardPerHeroWithItsName) {
    GameInstance game(db);
    game.h.engine().LoadSceneNow(MENU_SCENE);
    game.h.Step(5);
    engine::GameObject* list = game.h.engine().activeScene().FindObject("HeroList");
    ASSERT_NE(list, nullptr);
    const auto& heroes = db.heroes();
    ASSERT_EQ(list->transform().childCount(), static_cast<int>(heroes.size()));
    for (size_t i = 0; i < heroes.size(); ++i) {
        const HeroCardSO& card = heroes[i]->card;
        SCOPED_TRACE(card.heroName);
        const auto* view = list->transform().children()[i]->gameObject().GetComponent<HeroCardView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->nameText->text(), card.heroName);
        EXPECT_EQ(view->icon->sprite(), card.heroIcon);
        const engine::Texture* icon = engine::Texture::Find(card.heroIcon);
        EXPECT_TRUE(icon && icon->hasPixels());
        if (card.GetUnlockState()) {
            EXPECT_EQ(view->captionText->text(), "Level " + std::to_string(card.GetLevel()) + "\nCards " + card.GetCardDetail());
            EXPECT_EQ(view->frame->color(), card.statSO->heroColor);
        } else {
            EXPECT_EQ(view->captionText->text(), "Locked");
            EXPECT_NE(view->frame->color(), card.statSO->heroColor);
        }
    }
    EXPECT_EQ(game.ErrorLogs(), "");
}
