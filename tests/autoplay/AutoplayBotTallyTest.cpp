// The bot's tally counts what the battle reports: a refused summon is no summon, a hero moved on
// the battle grid is placed once, a merge is the standing hero's level rising, a special attack
// counts when it fires.
#include <gtest/gtest.h>

#include <memory>

#include "autoplay/AutoplayBotTally.h"
#include "battle/WaveManager.h"
#include "content/scenes/GameScenes.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/SummonHeroButton.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

void SetGold(int amount) { ResourceManager::Instance()->GetResource(ResourceType::Gold)->SetResource(amount); }

// Places `hero` on free cells of `grid`; false when there is no room for it.
bool Place(DraggableObject& hero, const GridController& grid) {
    std::vector<GridCell*> cells;
    if (!grid.TryGetEmptyGridCells(hero.gridSize, cells)) return false;
    hero.PlaceObject(cells);
    return true;
}

}  // namespace

TEST_F(GameFixture, TheBotsTallyCountsWhatTheBattleReports) {
    GameInstance game(db);
    game.EnterBattle();
    BackpackManager* roster = BackpackManager::Instance();
    ASSERT_NE(roster, nullptr);
    GridController* battle = roster->gameplayGrid.Get();
    SummonHeroButton* summon = game.h.engine().FindObjectOfType<SummonHeroButton>();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(summon, nullptr);
    auto tally = std::make_unique<autoplay::AutoplayBotTally>();
    tally->Follow(game.h.engine());

    // A tap the gold does not cover summons nothing; a paid one does.
    SetGold(0);
    summon->OnTapSummon();
    EXPECT_EQ(tally->Take().summons, 0);
    SetGold(100000);
    summon->OnTapSummon();
    EXPECT_EQ(tally->Take().summons, 1);

    // An offered hero placed on the battle grid counts once, however often it is moved there.
    tally->Follow(game.h.engine());
    ASSERT_GE(roster->summonedHeroes.size(), 2u);
    DraggableObject* fighter = roster->summonedHeroes[0].Get();
    DraggableObject* offered = roster->summonedHeroes[1].Get();
    ASSERT_TRUE(Place(*fighter, *battle));
    ASSERT_TRUE(Place(*fighter, *battle));
    // Merged into the fighter: one merge, and the merged-away hero was never placed.
    fighter->GetMergeController()->Merge(offered);
    game.h.Step(2);
    const autoplay::PlayCounts counts = tally->Take();
    EXPECT_EQ(counts.heroesPlaced, 1);
    EXPECT_EQ(counts.merges, 1);
    EXPECT_EQ(counts.summons, 0);
    EXPECT_EQ(tally->Take().heroesPlaced, 0);

    // The game goes on after the tally is gone (its subscriptions went with it).
    tally.reset();
    summon->OnTapSummon();
    game.h.Step(2);
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST_F(GameFixture, TheBotsTallyCountsSpecialAttacksOfHeroesItFollowedBeforeTheyHadOne) {
    GameInstance game(db);
    game.EnterBattle();
    BackpackManager* roster = BackpackManager::Instance();
    SummonHeroButton* summon = game.h.engine().FindObjectOfType<SummonHeroButton>();
    ASSERT_NE(summon, nullptr);
    SetGold(100000);
    // Re-rolled until a hero of more than one cell (one with a special attack) is offered.
    DraggableObject* big = nullptr;
    for (int roll = 0; roll < 50 && !big; ++roll) {
        for (const engine::Ref<DraggableObject>& hero : roster->summonedHeroes)
            if (hero && hero->gridSize.x * hero->gridSize.y > 1) big = hero.Get();
        if (!big) summon->OnTapSummon();
    }
    ASSERT_NE(big, nullptr);
    autoplay::AutoplayBotTally tally;
    tally.Follow(game.h.engine());  // the hero is followed while it has no special attack yet
    ASSERT_TRUE(Place(*big, *roster->gameplayGrid));
    game.h.Step(1);
    tally.Follow(game.h.engine());
    HeroSpecialAttack* special = big->gameObject().GetComponentInChildren<HeroSpecialAttack>();
    ASSERT_NE(special, nullptr);

    WaveManager::Instance()->StartWave();
    bool fired = false;
    for (int frame = 0; frame < 60 * 60 && !fired; ++frame) {
        game.h.Step(1);
        special->SetSpecialAttackAsReady();
        fired = special->TryPerformSpecialAttack();
    }
    ASSERT_TRUE(fired) << "no enemy came in reach";
    EXPECT_FALSE(special->TryPerformSpecialAttack());  // charging again: not fired, not counted
    EXPECT_EQ(tally.Take().specialsFired, 1);
}
