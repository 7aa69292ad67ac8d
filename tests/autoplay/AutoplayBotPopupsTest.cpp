// A popup the bot did not open itself does not leave it waiting: a hero's info, which a tap on the
// hero opens (a drag that ends where it began is one), is closed and the level played on.
#include <gtest/gtest.h>

#include "battle/WaveManager.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridController.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

TEST_F(GameFixture, AHerosInfoOpenedBetweenWavesIsClosedAndTheLevelWon) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    autoplay::BotOptions bot;
    bot.playMeta = false;
    bool opened = false;
    bool closedAgain = false;
    const autoplay::RunResult run = game.Play(bot, 1, [&] {
        GameplayHeroInfoPopup* info = GameplayHeroInfoPopup::Instance();
        WaveManager* waves = WaveManager::Instance();
        BackpackManager* roster = BackpackManager::Instance();
        if (!info || !waves || !roster) return;
        if (opened) {
            closedAgain = closedAgain || !info->isShown;
            return;
        }
        // Between the first and the second wave, on a hero standing on the battle grid.
        if (waves->GetCurrentWaveIndex() != 1 || waves->IsWaveActive()) return;
        engine::Transform* holder = roster->heroHolder.Get();
        for (int i = 0; holder && i < holder->childCount() && !opened; ++i) {
            auto* hero = holder->GetChild(i)->gameObject().GetComponent<DraggableObject>();
            if (hero && hero->GetPlacedGrid() == roster->gameplayGrid.Get()) {
                info->Show(hero);
                opened = true;
            }
        }
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(closedAgain);
    ASSERT_TRUE(run.completed) << run.error;
    ASSERT_EQ(run.report.levels.size(), 1u);
    EXPECT_EQ(run.report.levels[0].result, "won");
}
