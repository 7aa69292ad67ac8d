// The sandbox with the hero board: the roster offers heroes on the backpack at the start, a
// finger drags one onto the battle grid through the real camera, and once the wave it unlocks is
// started that hero shoots the enemies and hurts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/EnemyUnit.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "content/demo/BattleSandbox.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "content/demo/PlaceholderTurret.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroSpecialAttackLister.h"
#include "heroes/SummonHeroButton.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

// Plays the sandbox scene in a headless engine, from the drag of a hero to the first damage. The
// fixture loads the content, registers the scenes with the hero board on and loads the sandbox;
// the test then moves a hero with scripted touches, raises the start button's click and steps
// frames until an enemy has lost health. The order matters: the start button stays inactive until
// a hero stands on the battle grid.
constexpr double FRAME = 1.0 / 60.0;

struct PlayableSandbox : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the data directory outlives the
    // engine, and `fingers` gets a harness that already exists.
    gk::test::ScopedDataDirectory dir;
    ContentDatabase db;
    engine::Harness h;
    engine::TouchScript fingers{h, FRAME};

    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        ASSERT_TRUE(db.Load().ok);
        SandboxOptions options;
        options.heroBoard = true;
        RegisterGameScenes(h.engine(), db, options);
        h.engine().LoadSceneNow(BATTLE_SANDBOX_SCENE);
        h.Step(3, FRAME);
    }

    std::string ErrorLogs() const { return gk::test::ErrorLogs(h); }

    template <class T>
    T* Find() {
        return h.engine().FindObjectOfType<T>(true);
    }

    // Drops the depth of the projected point, since a touch has only a place on the screen.
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
};

// Health has to be below a positive maximum: 30 of 50 counts as hurt, 50 of 50 and 0 of 0 do not.
bool AnyEnemyHurt(engine::Engine& engine) {
    std::vector<EnemyUnit*> enemies;
    engine.FindObjectsOfType(enemies, false);
    for (const EnemyUnit* e : enemies)
        if (e->GetMaxHealth() > 0 && e->GetCurrentHealth() < e->GetMaxHealth()) return true;
    return false;
}

}  // namespace

TEST_F(PlayableSandbox, DraggedHeroFightsTheWaveItUnlocks) {
    EXPECT_EQ(Find<PlaceholderTurret>(), nullptr);  // the heroes fight alone
    EXPECT_NE(Find<SummonHeroButton>(), nullptr);
    EXPECT_NE(Find<HeroSpecialAttackLister>(), nullptr);
    BackpackManager* roster = BackpackManager::Instance();
    ASSERT_NE(roster, nullptr);
    StartWaveButton* start = Find<StartWaveButton>();
    ASSERT_NE(start, nullptr);
    // Passing true finds the button although it is still inactive, as checked further down.
    engine::Button* startButton = start->gameObject().GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(startButton, nullptr);

    // The offer waits on the backpack; nobody fights yet, so no wave can start.
    ASSERT_FALSE(roster->summonedHeroes.empty());
    DraggableObject* hero = roster->summonedHeroes.front().Get();
    ASSERT_NE(hero, nullptr);
    GridController* backpack = roster->backpackGrid.Get();
    GridController* battle = roster->gameplayGrid.Get();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(hero->GetPlacedGrid(), backpack);
    EXPECT_EQ(roster->GetActiveHeroCount(), 0);
    EXPECT_FALSE(startButton->gameObject().activeInHierarchy());

    // Drag it by touch onto the first free room for its footprint (the centre of those cells).
    std::vector<GridCell*> cells;
    ASSERT_TRUE(battle->TryGetEmptyGridCells(hero->gridSize, cells));
    glm::vec3 target(0.0f);
    // Dividing each position before adding gives the mean: cells at x 1 and 2 add 0.5 and 1 to
    // make 1.5.
    for (const GridCell* cell : cells) target += cell->transform().position() / static_cast<float>(cells.size());
    const glm::vec2 from = ScreenOf(hero->transform().position());
    const glm::vec2 to = ScreenOf(target);
    fingers.Press(0, from).Step();
    // Eight equal moves, one frame each; at i = 8 the finger is exactly on `to`, where it is then
    // released.
    for (int i = 1; i <= 8; ++i) fingers.Move(0, from + (to - from) * (static_cast<float>(i) / 8.0f)).Step();
    fingers.Release(0, to).Step(3);

    ASSERT_EQ(hero->GetPlacedGrid(), battle);
    EXPECT_EQ(roster->GetActiveHeroCount(), 1);
    ASSERT_TRUE(startButton->gameObject().activeInHierarchy());

    int shots = 0;
    HeroAttackController* attack = hero->GetComponent<HeroAttackController>();
    ASSERT_NE(attack, nullptr);
    // Subscribed before the wave starts, so the first shot is counted too.
    attack->AttackPerformedEvent.Subscribe([&] { ++shots; }, nullptr);
    startButton->onClick.Raise();
    h.Step(1, FRAME);
    ASSERT_TRUE(WaveManager::Instance()->IsWaveActive());

    bool hurt = false;
    // Looks after every frame and stops at the first damage, with a limit of 1200 frames, or 20
    // seconds of game time.
    for (int frame = 0; frame < 60 * 20 && !hurt; ++frame) {
        h.Step(1, FRAME);
        hurt = AnyEnemyHurt(h.engine());
    }
    EXPECT_GT(shots, 0);
    EXPECT_TRUE(hurt);
    EXPECT_EQ(ErrorLogs(), "");
}
