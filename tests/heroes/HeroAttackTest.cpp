// Hero numbers, targeting, shooting, placement and merges, facing, animation and the info popup.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SphereCollider.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "foundation/ValueDatabase.h"
#include "heroes/DraggableObject.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GridController.h"
#include "heroes/HeroAnimator.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroOrientationController.h"
#include "heroes/HeroStatSO.h"
#include "heroes/ProjectileSpawnSpecialAttack.h"
#include "interface/PopupManager.h"
#include "progression/HeroCardSO.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;

namespace {

// Infinity plays two parts below: an attack interval that never ends, so the hero does not fire,
// and damage that has grown out of float range.
constexpr float INF = std::numeric_limits<float>::infinity();

// Writes the level straight into the saved integers, so tests can also store values such as −7 or
// INT_MAX. A hero takes its level when it is created, so this has to be called first.
void SetCardLevel(const HeroCardSO& card, int level) {
    SaveUtility::GlobalIntegers().Set(card.heroName + card.levelSaveName, level);
}

// A bullet that only needs to exist: a trigger sphere and a body.
engine::Template MakeBulletTemplate() {
    return {"Bullet", [](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Bullet", parent);
                root.AddComponent<engine::SphereCollider>(0.3f).SetIsTrigger(true);
                engine::GameObject& body = engine::CreateGameObject("Body", &root.transform());
                root.AddComponent<HeroBullet>().mesh = &body.transform();
                return root;
            }};
}

// Idle loops; Attack runs for half a second and then falls back to Idle.
// EveryShotPlaysTheAttackFromItsStart depends on that length.
std::shared_ptr<engine::AnimatorController> MakeAnimations(const std::string& name) {
    auto controller = std::make_shared<engine::AnimatorController>(name);
    controller->AddState("Idle", 1.0f, true);
    controller->AddState("Attack", 0.5f, false, "Idle");
    return controller;
}

// A hero as content builds it: DraggableObject, merge, orientation and attack controllers on the
// root; a turning body; an animated child with the HeroAnimator.
engine::Template MakeHeroTemplate(const HeroStatSO* stat, glm::ivec2 size) {
    // The lambda copies the stat pointer, not the stat, so the stat must outlive the template, and
    // changes made to it before a hero is instantiated still count.
    return {"Hero", [stat, size](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Hero", parent);
                root.AddComponent<DraggableObject>().gridSize = size;
                root.AddComponent<HeroMergeController>();
                engine::GameObject& body = engine::CreateGameObject("Body", &root.transform());
                root.AddComponent<HeroOrientationController>().mesh = &body.transform();
                root.AddComponent<HeroAttackController>().statSO = stat;
                engine::GameObject& look = engine::CreateGameObject("Look", &root.transform());
                look.AddComponent<engine::Animator>().SetController(stat ? stat->animator : nullptr);
                look.AddComponent<HeroAnimator>();
                return root;
            }};
}

// ---------------------------------------------------------------------------------------------
// Numbers

struct DamageCase {
    float base, multiplier;
    int storedLevel;  // 0: nothing stored
    glm::ivec2 gridSize;
    float sizeBonus;
    int mergeLevel;
    float mergeBonus;
    float expected;
};

class HeroStatDamageTest : public ::testing::TestWithParam<DamageCase> {
protected:
    // GetDamage reads the card level from the saved values, so each case has a data directory of
    // its own; a level stored by one row would otherwise leak into the next.
    gk::test::ScopedDataDirectory dir;
};

// Damage equals the base on level 1, and each further level k multiplies it by the multiplier and
// adds k − 1. The result is then scaled by 1 + size bonus × extra cells and by 1 + merge bonus ×
// merge level. For the last row: 8 × (1 + 0.5) × (1 + 3) = 48.
TEST_P(HeroStatDamageTest, GrowsWithCardLevelFootprintAndMergeLevel) {
    const DamageCase& c = GetParam();
    HeroCardSO card;
    card.heroName = "Mage";
    // A 0 in the row leaves the save untouched, which tests the default for a card that was never
    // upgraded.
    if (c.storedLevel != 0) SetCardLevel(card, c.storedLevel);
    HeroStatSO stat;
    stat.heroCardSO = &card;
    stat.baseDamage = c.base;
    stat.levelDamageMultiplier = c.multiplier;
    stat.sizeDamageBonus = c.sizeBonus;
    stat.mergeLevelDamageBonus = c.mergeBonus;
    EXPECT_NEAR(stat.GetDamage(c.gridSize, c.mergeLevel), c.expected, 1e-4f * std::max(1.0f, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeroStatDamageTest,
    ::testing::Values(
        // Level 3: (10 × 1.1 + 1) × 1.1 + 2 = 15.2; 2 × 2 at 0.25 → × 1.75; merge 2 at 0.5 → × 2.
        DamageCase{10, 1.1f, 3, {2, 2}, 0.25f, 2, 0.5f, 53.2f},
        DamageCase{10, 3.0f, 0, {1, 1}, 0.5f, 0, 0.5f, 10},   // never upgraded: level 1, multiplier unused
        DamageCase{10, 3.0f, 1, {1, 1}, 0.5f, 0, 0.5f, 10},   // level 1 ignores the multiplier
        DamageCase{10, 2.0f, 2, {1, 1}, 0, 0, 0, 21},         // level 2: base × m + 1
        DamageCase{10, 2.0f, -7, {1, 1}, 0, 0, 0, 10},        // a corrupt level below 1 counts as 1
        DamageCase{8, 1.0f, 1, {2, 1}, 0.5f, 0, 0, 12},       // one extra cell
        DamageCase{8, 1.0f, 1, {1, 2}, 0.5f, 3, 1.0f, 48}));  // extra cell and merge level 3

// Counting INT_MAX levels one by one would stall the caller, so the count has to end early in two
// ways: on overflow, or at a fixed cap.
TEST(HeroStatSOTest, CorruptHugeCardLevelReturnsQuickly) {
    gk::test::ScopedDataDirectory dir;
    HeroCardSO card;
    card.heroName = "Mage";
    SetCardLevel(card, INT_MAX);
    HeroStatSO stat;
    stat.heroCardSO = &card;
    stat.baseDamage = 10;
    // Growing damage overflows to infinity within a few hundred levels and stops there.
    stat.levelDamageMultiplier = 2;
    // Doubling and adding from 10 gives 10, 21, 44 and so on, which leaves the float range at
    // level 126.
    EXPECT_EQ(stat.GetDamage({1, 1}, 0), INF);
    // Without growth the value stays finite forever; the count stops at the cap.
    stat.levelDamageMultiplier = 1;
    const float capped = stat.GetDamage({1, 1}, 0);
    EXPECT_TRUE(std::isfinite(capped));
    // LevelDamage is asked for the cap itself, so exact equality shows that a stored INT_MAX
    // counts as MAX_COUNTED_CARD_LEVEL.
    EXPECT_EQ(capped, HeroStatSO::LevelDamage(10, 1, HeroStatSO::MAX_COUNTED_CARD_LEVEL));
}

// Without arguments GetDamage takes heroGridSize and merge level 0: 10 × (1 + 3 × 0.25) = 17.5.
// The merge bonus of 5 would show at once if a higher merge level slipped in. The special attack
// multiplies the same figure by its rate: 17.5 × 3 = 52.5.
TEST(HeroStatSOTest, CardFigureUsesTheTemplateFootprintAtMergeLevelZero) {
    HeroStatSO stat;
    stat.baseDamage = 10;
    stat.sizeDamageBonus = 0.25f;
    stat.mergeLevelDamageBonus = 5;
    stat.heroGridSize = {2, 2};
    EXPECT_FLOAT_EQ(stat.GetDamage(), 17.5f);
    EXPECT_EQ(stat.GetGridSize(), 4);
    stat.specialAttackDamageRate = 3;
    EXPECT_FLOAT_EQ(stat.GetSpecialAttackDamage({2, 2}, 0), 52.5f);
    stat.UpdatePreviews();
    EXPECT_EQ(stat.damagePreview, "17.5");
}

// The interval is 1 / (fireRate × (1 + bonus × merge level)). When that rate is not a positive
// number the answer is infinity, so no elapsed time ever reaches it.
TEST(HeroStatSOTest, ShotIntervalAndNeverFiringRates) {
    struct Case {
        float fireRate, bonus;
        int mergeLevel;
        float expected;
    };
    const Case cases[] = {
        {1.5f, 0.2f, 2, 1.0f / (1.5f * 1.4f)},  // ≈ 0.476 s
        {2, 0, 0, 0.5f},
        {0, 0.2f, 1, INF},                       // no fire rate
        {-1, 0, 0, INF},                         // negative would fire every frame
        {2, -0.5f, 2, INF},                      // bonus × level = −1
        {2, -0.6f, 2, INF},                      // below −1: negative rate
        {std::nanf(""), 0, 0, INF},
    };
    for (const Case& c : cases) {
        HeroStatSO stat;
        stat.fireRate = c.fireRate;
        stat.mergeLevelFireRateBonus = c.bonus;
        EXPECT_FLOAT_EQ(stat.GetAttackCooldown(c.mergeLevel), c.expected) << c.fireRate << " " << c.bonus;
    }
}

// Each cell beyond the first leaves the fraction 1 − reduction of the cooldown, so four cells
// apply it three times. The reduction is held between 0 and 1: 1.5 would otherwise give 10 ×
// (−0.5)³ = −1.25, and −1 would make larger heroes wait longer.
TEST(HeroStatSOTest, SpecialCooldownShrinksPerExtraCell) {
    struct Case {
        glm::ivec2 size;
        float reduction, expected;
    };
    const Case cases[] = {
        {{2, 2}, 0.1f, 7.29f},  // 10 → 9 → 8.1 → 7.29
        {{1, 1}, 0.5f, 10},
        {{2, 1}, 0.5f, 5},
        {{2, 2}, 0, 10},
        {{2, 2}, 1.5f, 0},  // taken as 1: all of it gone
        {{2, 2}, -1, 10},   // taken as 0
    };
    for (const Case& c : cases) {
        HeroStatSO stat;
        stat.specialAttackCooldown = 10;
        stat.sizeSpecialCooldownReduction = c.reduction;
        EXPECT_NEAR(stat.GetSpecialAttackCooldown(c.size), c.expected, 1e-4f) << c.size.x << "x" << c.size.y;
    }
}

// ---------------------------------------------------------------------------------------------
// Heroes in a battle

class HeroAttackTest : public ::testing::Test {
protected:
    // Declared ahead of the world, so the directory exists before the world is constructed and
    // goes away after it.
    gk::test::ScopedDataDirectory dir;
    gk::test::EnemyTestWorld world;
    engine::Template bulletTemplate = MakeBulletTemplate();
    HeroCardSO card;
    HeroStatSO stat;
    HeroStatSO otherStat;
    engine::Template specialTemplate{"Special", [this](engine::Transform* parent) -> engine::GameObject& {
                                         engine::GameObject& o = engine::CreateGameObject("Special", parent);
                                         o.AddComponent<ProjectileSpawnSpecialAttack>().projectileRecipe = &stat.bulletRecipe;
                                         return o;
                                     }};
    // Held by pointer so that a template keeps its address when the vector grows for the next
    // hero.
    std::vector<std::unique_ptr<engine::Template>> heroTemplates;
    // Both grids are null until Build() has run. BuildWithPopup() does not create them, so
    // MakeFighter() needs Build().
    GridController* battleGrid = nullptr;
    GridController* backpackGrid = nullptr;

    HeroAttackTest() {
        card.heroName = "Mage";
        card.heroIcon = "mage_icon";
        card.specialAttackIcon = "meteor_icon";
        card.abilityDescription = "Calls down a meteor";
        // Both types share one card and one bullet recipe and fire twice a second. They differ in
        // base damage, in animations and in the merge bonuses set only on otherStat, which is how
        // a change of type shows in a hero's numbers.
        for (HeroStatSO* s : {&stat, &otherStat}) {
            s->heroCardSO = &card;
            s->baseDamage = 1;
            s->fireRate = 2;
            s->bulletSpeed = 20;
            s->bulletRecipe = PoolRecipe{"Bullet", 4, &bulletTemplate};
        }
        stat.animator = MakeAnimations("MageAnimations");
        otherStat.animator = MakeAnimations("ArcherAnimations");
        otherStat.baseDamage = 3;
        otherStat.mergeLevelDamageBonus = 1;
        otherStat.mergeLevelFireRateBonus = 1;
    }

    void Build() {
        gk::test::EnemyTestWorld::Options options;
        options.extra = [this](engine::Scene& s) {
            // Bare grids: only their kind matters to a hero here (no cells, no layout).
            battleGrid = &s.CreateObject("BattleGrid").AddComponent<GridController>();
            battleGrid->attackableGrid = true;
            backpackGrid = &s.CreateObject("Backpack").AddComponent<GridController>();
        };
        world.Build(options);
    }

    // The hero is created but not placed, and its attack controller stays disabled until Place()
    // puts it on an attackable grid. A null type means stat.
    HeroAttackController& MakeHero(glm::ivec2 size = {1, 1}, glm::vec3 position = {0, 1, -5}, const HeroStatSO* type = nullptr) {
        heroTemplates.push_back(std::make_unique<engine::Template>(MakeHeroTemplate(type ? type : &stat, size)));
        engine::GameObject& hero = engine::Instantiate(*heroTemplates.back(), position, glm::quat(1, 0, 0, 0));
        return *hero.GetComponent<HeroAttackController>();
    }

    // What a completed placement does, as far as the attack controller can see it.
    static void Place(HeroAttackController& hero, GridController* grid) {
        // placedGrid is set before the event is raised, because the attack controller reacts to
        // the event by looking at the grid the hero now stands on. No cells are occupied, and
        // placedPos is left as it is.
        DraggableObject* d = hero.GetDraggable();
        d->placedGrid = grid;
        d->ObjectPlacedEvent.Raise(d);
    }

    HeroAttackController& MakeFighter(glm::ivec2 size = {1, 1}, glm::vec3 position = {0, 1, -5}) {
        HeroAttackController& hero = MakeHero(size, position);
        Place(hero, battleGrid);
        return hero;
    }

    EnemyPoolable* Spawn(float health, float distance) { return world.Spawn(world.baseRecipe, health, distance); }
    // Sets only the flag the heroes go by; it spawns nothing, so tests add their enemies with
    // Spawn().
    void SetWave(bool active) { world.waves->waveIsActive = active; }
    void Frame(double dt = gk::test::EnemyTestWorld::FRAME) { world.h.Step(1, dt); }
};

struct Layout {
    const char* name;
    std::vector<glm::vec2> enemies;  // (health, distance walked), in spawn order
    int foremost, highestHp;         // index of the expected target
};

class HeroTargetingTest : public HeroAttackTest, public ::testing::WithParamInterface<Layout> {};

// stat keeps its default rule, which is expected to take the enemy that has walked farthest, while
// otherStat goes by health. Both heroes look at the same enemies in the same frame.
TEST_P(HeroTargetingTest, EachRulePicksItsEnemy) {
    const Layout& layout = GetParam();
    Build();
    stat.fireRate = 0;  // never fires: only the choice is looked at
    otherStat.fireRate = 0;
    otherStat.targetingType = TargetingType::HighestHp;
    std::vector<EnemyPoolable*> enemies;
    for (glm::vec2 e : layout.enemies) enemies.push_back(Spawn(e.x, e.y));
    HeroAttackController& foremost = MakeFighter();
    HeroAttackController& strongest = MakeHero({1, 1}, {2, 1, -5}, &otherStat);
    Place(strongest, battleGrid);
    SetWave(true);
    Frame();
    EXPECT_EQ(foremost.target.Get(), enemies[layout.foremost]->unit.Get());
    EXPECT_EQ(strongest.target.Get(), enemies[layout.highestHp]->unit.Get());
}

// In leader_is_weakest the rules part: index 1 has walked 40 but has 100 health, while index 0 has
// 500. With equal values the earlier spawn wins under both rules.
INSTANTIATE_TEST_SUITE_P(Layouts, HeroTargetingTest,
                         ::testing::Values(Layout{"one", {{50, 0}}, 0, 0},
                                           Layout{"leader_is_strongest", {{100, 5}, {300, 20}, {200, 10}}, 1, 1},
                                           Layout{"leader_is_weakest", {{500, 5}, {100, 40}, {200, 10}}, 1, 0},
                                           Layout{"ties_keep_the_first", {{100, 10}, {100, 10}, {50, 3}}, 0, 0}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST_F(HeroAttackTest, RandomRuleSpreadsOverTheLivingEnemies) {
    Build();
    // A fixed seed makes the picks repeat from run to run. With 24 even picks among three enemies,
    // the chance of missing one is about 3 × (2/3)^24, less than 1 in 5,000.
    engine::Random::Seed(7);
    stat.fireRate = 0;
    stat.targetingType = TargetingType::Random;
    std::vector<EnemyPoolable*> enemies{Spawn(10, 1), Spawn(10, 2), Spawn(10, 3)};
    EnemyPoolable* dead = Spawn(10, 4);
    world.Kill(dead);
    std::vector<HeroAttackController*> heroes;
    for (int i = 0; i < 24; ++i) heroes.push_back(&MakeFighter());
    SetWave(true);
    Frame();
    std::vector<int> picks(enemies.size(), 0);
    for (HeroAttackController* hero : heroes) {
        ASSERT_NE(hero->GetTarget(), nullptr);
        for (size_t i = 0; i < enemies.size(); ++i) picks[i] += hero->target.Get() == enemies[i]->unit.Get();
    }
    for (size_t i = 0; i < enemies.size(); ++i) EXPECT_GT(picks[i], 0) << "enemy " << i;
    EXPECT_EQ(picks[0] + picks[1] + picks[2], 24);  // never the dead one
}

TEST_F(HeroAttackTest, KeepsItsTargetUntilItDiesThenPicksAgain) {
    Build();
    stat.fireRate = 0;
    EnemyPoolable* back = Spawn(100, 10);
    EnemyPoolable* front = Spawn(100, 20);
    HeroAttackController& hero = MakeFighter();
    SetWave(true);
    Frame();
    ASSERT_EQ(hero.target.Get(), front->unit.Get());
    // This call also moves the enemy: 10 + 50 puts it at 60, well past the front one at 20. A hero
    // that chose anew each frame would switch here.
    world.path->GetEnemyPos(*back, 50, true);  // now far ahead: the rule is not asked again
    Frame();
    EXPECT_EQ(hero.target.Get(), front->unit.Get());
    world.Kill(front);
    Frame();
    EXPECT_EQ(hero.target.Get(), back->unit.Get());
    world.Kill(back);
    Frame();
    EXPECT_EQ(hero.target.Get(), nullptr);  // nothing left: holds fire
}

TEST_F(HeroAttackTest, ShotIntervalHoldsOverUnevenFrames) {
    Build();
    // With 1e9 health the enemy outlives the test, so a missing shot can only come from the
    // interval.
    Spawn(1e9f, 10);
    HeroAttackController& hero = MakeFighter();  // 2 shots per second: 0.5 s
    SetWave(true);
    std::vector<int> shotFrames;
    int frame = 0;
    // The counter rises after each step, so the handler records the index of the frame that is
    // running.
    hero.AttackPerformedEvent.Subscribe([&] { shotFrames.push_back(frame); });
    // After the first shot: 0.6 s passes → shot; 0.45 → not yet (1.05 < 1.1); 0.1 → shot at 1.15;
    // one long frame of 1 s holds two intervals but shoots once; then 0.3 + 0.3.
    const double frames[] = {0.05, 0.2, 0.2, 0.2, 0.45, 0.1, 1.0, 0.3, 0.3};
    // The next interval starts at the shot itself, not at the time the shot was due. The long
    // frame ends 2.15 s after the first shot, so the next one is due at 2.65: 2.45 is too early
    // and 2.75 fires.
    for (double dt : frames) {
        Frame(dt);
        ++frame;
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 3, 5, 6, 8}));
    EXPECT_FLOAT_EQ(hero.cooldown, 0.5f);
}

TEST_F(HeroAttackTest, ShotsAreWhiteUnbouncedBulletsInTheTypeColour) {
    Build();
    stat.bulletColor = {1, 0.5f, 0, 1};
    EnemyPoolable* enemy = Spawn(1e9f, 10);
    HeroAttackController& hero = MakeFighter();
    HeroBullet* shot = nullptr;
    int initialized = 0;
    SetWave(true);
    Frame();
    std::vector<HeroBullet*> bullets;
    engine::Engine::Current().FindObjectsOfType(bullets);
    // The search can also return bullets that wait in the pool; insidePool tells them from the one
    // in flight.
    for (HeroBullet* b : bullets) {
        if (!b->insidePool) {
            shot = b;
            ++initialized;
        }
    }
    ASSERT_EQ(initialized, 1);
    EXPECT_EQ(shot->targetEnemy.Get(), enemy->unit.Get());
    EXPECT_FLOAT_EQ(shot->damage, hero.damage);
    EXPECT_EQ(shot->damageColor, glm::vec4(1.0f));
    EXPECT_EQ(shot->bounce, 0);
    EXPECT_FLOAT_EQ(shot->speed, 20);
}

TEST_F(HeroAttackTest, BetweenWavesNoTargetAndNoShotButTheIntervalCarriesOver) {
    Build();
    Spawn(1e9f, 10);
    HeroAttackController& hero = MakeFighter();
    int shots = 0;
    hero.AttackPerformedEvent.Subscribe([&] { ++shots; });
    SetWave(true);
    Frame();
    ASSERT_EQ(shots, 1);
    // The pause lasts 0.3 + 0.3 = 0.6 s, more than the 0.5 s interval. The timestamp must stay at
    // the last shot: if it moved along during the pause, the frame of 0.01 s would come too early
    // to shoot.
    const float timestamp = hero.attackTimestamp;
    SetWave(false);
    Frame(0.3);
    Frame(0.3);
    EXPECT_EQ(hero.target.Get(), nullptr);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(hero.attackTimestamp, timestamp);
    SetWave(true);
    Frame(0.01);  // the interval passed meanwhile: the first frame of the wave shoots
    EXPECT_EQ(shots, 2);
}

TEST_F(HeroAttackTest, WaitsForAnEnemyWhenTheWaveStartsEmpty) {
    Build();
    HeroAttackController& hero = MakeFighter();
    int shots = 0;
    hero.AttackPerformedEvent.Subscribe([&] { ++shots; });
    SetWave(true);
    Frame();
    Frame();
    EXPECT_EQ(shots, 0);
    Spawn(100, 5);
    // No interval has begun, as nothing was fired yet, so the first frame with an enemy shoots.
    Frame();
    EXPECT_EQ(shots, 1);
}

TEST_F(HeroAttackTest, NeverFiresWithoutAPositiveFireRate) {
    Build();
    stat.fireRate = 0;
    Spawn(100, 5);
    HeroAttackController& hero = MakeFighter();
    int shots = 0;
    hero.AttackPerformedEvent.Subscribe([&] { ++shots; });
    SetWave(true);
    // Five seconds at the fixture's usual 2 shots per second would give about ten shots. The hero
    // still picks a target, so the silence comes from the rate and not from a lack of enemies.
    for (int i = 0; i < 10; ++i) Frame(0.5);
    EXPECT_EQ(shots, 0);
    EXPECT_NE(hero.GetTarget(), nullptr);
}

TEST_F(HeroAttackTest, FightsOnlyOnceOnAnAttackableGridWithSpecialsForLargeFootprints) {
    stat.specialAttackTemplate = &specialTemplate;
    Build();
    struct Case {
        glm::ivec2 size;
        bool special;
    };
    for (const Case c : {Case{{1, 1}, false}, Case{{2, 1}, true}, Case{{2, 2}, true}}) {
        // The order matters: unplaced, then in the backpack, then in the battle. Only the last
        // step enables the controller, and only a footprint of more than one cell gets a special
        // attack.
        HeroAttackController& hero = MakeHero(c.size);
        EXPECT_FALSE(hero.enabled());
        Place(hero, backpackGrid);
        EXPECT_FALSE(hero.enabled());
        EXPECT_FALSE(hero.currentSpecialAttack);
        Place(hero, battleGrid);
        EXPECT_TRUE(hero.enabled());
        EXPECT_TRUE(world.pools->HasPool(stat.bulletRecipe));
        EXPECT_EQ(static_cast<bool>(hero.currentSpecialAttack), c.special) << c.size.x << "x" << c.size.y;
        if (c.special) {
            EXPECT_TRUE(hero.currentSpecialAttack->transform().IsChildOf(hero.transform()));
        }
        // Moved back to the backpack it keeps fighting, with the same special attack.
        HeroSpecialAttack* special = hero.currentSpecialAttack.Get();
        Place(hero, backpackGrid);
        EXPECT_TRUE(hero.enabled());
        EXPECT_EQ(hero.currentSpecialAttack.Get(), special);
    }
}

TEST_F(HeroAttackTest, MergeTakesTheNewTypeAndRebuildsTheSpecialAttack) {
    stat.specialAttackTemplate = &specialTemplate;
    otherStat.specialAttackTemplate = &specialTemplate;
    Build();
    HeroAttackController& hero = MakeHero({2, 1});
    HeroMergeController* merge = hero.GetMergeController();

    // Merged in the backpack: new numbers, but no special attack until it stands in the battle.
    merge->mergeLevel = 1;
    hero.OnHeroMerged(&otherStat);
    EXPECT_EQ(hero.statSO, &otherStat);
    EXPECT_FLOAT_EQ(hero.damage, otherStat.GetDamage({2, 1}, 1));
    EXPECT_FLOAT_EQ(hero.cooldown, 0.25f);  // 2 × (1 × 1 + 1) shots per second
    EXPECT_FALSE(hero.currentSpecialAttack);
    Place(hero, battleGrid);
    ASSERT_TRUE(hero.currentSpecialAttack);
    HeroSpecialAttack* first = hero.currentSpecialAttack.Get();

    merge->mergeLevel = 2;
    hero.OnHeroMerged(&stat);
    ASSERT_TRUE(hero.currentSpecialAttack);
    EXPECT_NE(hero.currentSpecialAttack.Get(), first);
    // Destruction is only pending here, which is why the old special attack can still be asked;
    // the test runs no frame after this.
    EXPECT_TRUE(first->IsDestroyPending());
    EXPECT_EQ(hero.currentSpecialAttack->GetHeroStatSO(), &stat);
    // A merge without a type to draw keeps the current one.
    hero.OnHeroMerged(nullptr);
    EXPECT_EQ(hero.statSO, &stat);
}

TEST_F(HeroAttackTest, CardLevelIsReadWhenTheHeroIsCreated) {
    Build();
    stat.levelDamageMultiplier = 2;
    SetCardLevel(card, 3);  // (1 × 2 + 1) × 2 + 2 = 8
    HeroAttackController& hero = MakeHero();
    EXPECT_FLOAT_EQ(hero.GetDamage(), 8);
    // Reading the card again now would give 8 × 2 + 3 = 19.
    SetCardLevel(card, 4);  // raised in the menus: the next battle sees it
    EXPECT_FLOAT_EQ(hero.GetDamage(), 8);
}

TEST_F(HeroAttackTest, BodyTurnsTowardsTheTargetAndKeepsItsRotationWithoutDirection) {
    Build();
    stat.fireRate = 0;
    HeroAttackController& hero = MakeFighter({1, 1}, {10, 1, -5});
    HeroOrientationController* orientation = hero.GetComponent<HeroOrientationController>();
    orientation->forward.smoothing = 1000;  // settles within a frame
    EnemyPoolable* enemy = Spawn(100, 10);  // on the path at (10, 0, 0): straight ahead (+z)
    SetWave(true);
    world.h.Step(6);
    engine::Transform& body = *orientation->mesh;
    EXPECT_NEAR(glm::dot(body.forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-3f);

    world.path->GetEnemyPos(*enemy, 10, true);  // to (20, 0, 0): the hero looks along +x, +z
    // On the ground, from (10, −5) to (20, 0) is (10, 0, 5); the hero's height of 1 is left out of
    // the direction.
    world.h.Step(6);
    EXPECT_NEAR(glm::dot(body.forward(), glm::normalize(glm::vec3(10, 0, 5))), 1.0f, 1e-3f);
    const glm::quat turned = body.rotation();

    // The hero stands on the enemy's ground point: no direction, the body stays as it was.
    hero.GetDraggable()->placedPos = {20, 1, 0};
    world.h.Step(6);
    EXPECT_LE(glm::length(orientation->forward.currentValue), HeroOrientationController::MIN_DIRECTION);
    EXPECT_TRUE(std::isfinite(body.rotation().w));
    EXPECT_NEAR(glm::dot(body.rotation(), turned), 1.0f, 1e-5f);
}

TEST_F(HeroAttackTest, EveryShotPlaysTheAttackFromItsStart) {
    Build();
    Spawn(1e9f, 10);
    HeroAttackController& hero = MakeFighter();
    engine::Animator* animator = hero.gameObject().GetComponentInChildren<engine::Animator>();
    SetWave(true);
    Frame();
    EXPECT_TRUE(animator->IsInState("Attack"));
    Frame(0.3);
    EXPECT_GT(animator->stateTime(), 0.0f);
    // By now 0.3 + 0.3 = 0.6 s have passed since the first shot, beyond the 0.5 s interval.
    // Without a restart the state would have run out and gone back to Idle. The shot comes before
    // the animator advances in the same frame, hence 0.3 and not 0.
    Frame(0.3);  // the next shot restarts it: 0.3 s into the half-second state, not past its end
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_NEAR(animator->stateTime(), 0.3f, 1e-4f);

    hero.gameObject().GetComponentInChildren<HeroAnimator>()->OnHeroMerged(&otherStat);
    EXPECT_EQ(animator->controller(), otherStat.animator);
}

class GameplayHeroInfoPopupTest : public HeroAttackTest {
protected:
    GameplayHeroInfoPopup* popup = nullptr;
    engine::Text* texts[5] = {};
    std::vector<engine::Image*> stars;

    void BuildWithPopup() {
        gk::test::EnemyTestWorld::Options options;
        options.extra = [this](engine::Scene& s) {
            engine::Transform& parent = gk::test::MakePopupParent(s);
            parent.gameObject().AddComponent<PopupManager>();
            popup = &gk::test::MakePopup<GameplayHeroInfoPopup>(parent, "HeroInfo", [this](GameplayHeroInfoPopup& p) {
                p.heroIcon = &engine::CreateUiObject("Icon", &p.transform()).AddComponent<engine::Image>();
                p.specialAttackIcon = &engine::CreateUiObject("Special", &p.transform()).AddComponent<engine::Image>();
                // This order fixes the indexes used in the test: texts[0] is the name, 1 the
                // damage, 2 the fire rate, 3 the cell count and 4 the ability text.
                engine::Ref<engine::Text>* fields[] = {&p.nameLabel, &p.damageCounter, &p.fireRateCounter,
                                                       &p.gridSizeCounter, &p.abilityDescCounter};
                for (int i = 0; i < 5; ++i) {
                    texts[i] = &engine::CreateUiObject("Text" + std::to_string(i), &p.transform()).AddComponent<engine::Text>();
                    *fields[i] = texts[i];
                }
                for (int i = 0; i < 4; ++i) {
                    stars.push_back(&engine::CreateUiObject("Star" + std::to_string(i), &p.transform()).AddComponent<engine::Image>());
                    p.mergeLevelStars.emplace_back(stars.back());
                }
            });
        };
        world.Build(options);
    }
};

TEST_F(GameplayHeroInfoPopupTest, ShowsTheHerosNumbers) {
    BuildWithPopup();
    HeroAttackController& hero = MakeHero({2, 1});
    hero.GetMergeController()->mergeLevel = 1;
    // A figure of 53.2 cannot come from a base damage of 1, so the popup must read the hero's
    // current value rather than work it out from the type.
    hero.damage = 53.2f;
    hero.cooldown = 0.5f;
    popup->Show(hero.GetDraggable());
    EXPECT_TRUE(popup->isShown);
    EXPECT_EQ(popup->heroIcon->sprite(), "mage_icon");
    EXPECT_EQ(popup->specialAttackIcon->sprite(), "meteor_icon");
    EXPECT_EQ(texts[0]->text(), "Mage");
    EXPECT_EQ(texts[1]->text(), "53.2");
    EXPECT_EQ(texts[2]->text(), "2/sec");
    EXPECT_EQ(texts[3]->text(), "2");
    EXPECT_EQ(texts[4]->text(), "Calls down a meteor");
    // Merge levels start at 0, so level 1 lights two of the four stars.
    const glm::vec4 expected[] = {GameplayHeroInfoPopup::STAR_ON, GameplayHeroInfoPopup::STAR_ON,
                                  GameplayHeroInfoPopup::STAR_OFF, GameplayHeroInfoPopup::STAR_OFF};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stars[i]->color(), expected[i]) << "star " << i;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // the battle goes on
}

// The text shows 1 / interval, so 0.25 s gives 4. An infinite interval comes out as 0 by the same
// division, but an interval of 0 would divide by zero and has to be treated apart.
TEST(GameplayHeroInfoPopupText, FireRateOfEveryInterval) {
    EXPECT_EQ(GameplayHeroInfoPopup::FireRateText(0.5f), "2/sec");
    EXPECT_EQ(GameplayHeroInfoPopup::FireRateText(0.25f), "4/sec");
    EXPECT_EQ(GameplayHeroInfoPopup::FireRateText(INF), "0/sec");  // never fires
    EXPECT_EQ(GameplayHeroInfoPopup::FireRateText(0), "0/sec");
}

}  // namespace
