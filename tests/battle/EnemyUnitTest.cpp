// Enemy units: damage and death, the grow-in, the health bar, freezes, attacks on the castle,
// currency drops and the reset of every per-use field when a pooled enemy comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/BossEnemyAttackController.h"
#include "battle/EnemyDeathFXPoolable.h"
#include "battle/EnemyFX.h"
#include "battle/EnemyHealthBar.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "interface/GlobalAudioManager.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using gk::test::EnemyTestWorld;

namespace {

// Inputs for the damage table in DamageAndDeathExactlyOnce, where a hit that is not a finite
// number must leave health alone: of NaN, INF, -INF and 20 against 100 health, the 20 alone counts
// and 80 is left.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Members are built in declaration order and destroyed in reverse, so dir exists before world and
// outlives it. The counters are shared by whatever enemies a test watches, so a test that spawns
// several has to zero them itself.
struct EnemyUnitTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    EnemyTestWorld world;
    int damageEvents = 0;
    float lastDamage = 0;
    int deaths = 0;

    // Counts the enemy's hits and deaths for this use only.
    EnemyPoolable* SpawnWatched(const PoolRecipe& recipe, float health, bool grownIn = true) {
        EnemyPoolable* e = world.Spawn(recipe, health);
        EnemyUnit* unit = e->unit.Get();
        // The watchers write into the fixture's counters and do not reset them. lastDamage keeps
        // the amount from the latest event, so it stays 0 when a lethal first hit raises no damage
        // event.
        const auto damageToken = unit->DamageTakenEvent.Subscribe([this](const DamageEventArgs& args) {
            ++damageEvents;
            lastDamage = args.takenDamage;
        });
        const auto deathToken = unit->DeathEvent.Subscribe([this](EnemyUnit*) { ++deaths; });
        // The pool hands the same unit out again, so both watchers are removed when it goes back.
        // Without this a reused enemy would still carry the old pair, and one hit would count
        // twice.
        e->PoolReturnEvent.Subscribe([unit, damageToken, deathToken](StandardPoolable*) {
            unit->DamageTakenEvent.Unsubscribe(damageToken);
            unit->DeathEvent.Unsubscribe(deathToken);
        });
        // Hits during the grow-in raise no damage event, so by default time runs 0.05 s past its
        // end. Pass false to hit the enemy while it grows, or to set its speed before it has
        // walked.
        if (grownIn) world.h.StepSeconds(EnemyUnit::GROW_IN_SECONDS + 0.05, EnemyTestWorld::FRAME);
        return e;
    }
    // Precondition: the enemy has a health bar below its object, because the lookup result is
    // dereferenced directly.
    EnemyHealthBar& Bar(EnemyPoolable* e) { return *e->gameObject().GetComponentInChildren<EnemyHealthBar>(true); }
};

}  // namespace

TEST_F(EnemyUnitTest, DamageAndDeathExactlyOnce) {
    // Stays null until world.Build runs options.extra. The lambdas capture the variable by
    // reference, so hitSounds sees the manager created there.
    GlobalAudioManager* audio = nullptr;
    EnemyTestWorld::Options options;
    options.extra = [&](engine::Scene& s) {
        audio = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
        ClipConfig hit;
        hit.tag = ClipTag::Enemy_Hit;
        hit.clip = std::make_shared<engine::AudioClip>("Enemy_Hit", 30.0f);
        audio->clipConfigs.push_back(hit);
    };
    world.Build(options);
    // Counts players that are playing now, not sounds started. It equals the hits heard in a case
    // because every player is stopped just before that case's hits.
    auto hitSounds = [&] {
        int playing = 0;
        for (const auto& player : audio->audioSources) playing += player->isPlaying() ? 1 : 0;
        return playing;
    };
    struct Case {
        const char* name;
        bool grownIn;
        std::vector<float> hits;  // all within one frame
        float health;             // afterwards (of the dead unit: whatever the lethal hit left)
        int damageEvents;
        float lastDamage;
        int deaths;
        int sounds;
    };
    // Expected values follow one rule: a lethal hit sounds and raises the death, but no damage
    // event. In the second row 100 - 30 = 70 raises an event with 30, then 70 - 80 = -10 raises
    // only the death, giving one event, one death and two sounds. Once the unit is dead, further
    // hits change nothing, so 500 then 5 leaves -400.
    const Case cases[] = {
        {"a hit", true, {30}, 70, 1, 30, 0, 1},
        {"a hit then a lethal one", true, {30, 80}, -10, 1, 30, 1, 2},
        {"two lethal hits in one frame", true, {100, 100}, 0, 0, 0, 1, 1},
        {"overkill does not carry over", true, {500, 5}, -400, 0, 0, 1, 1},
        {"NaN and infinite damage are ignored", true, {NaN, INF, -INF, 20}, 80, 1, 20, 0, 1},
        {"NaN does not revive a dead unit", true, {100, NaN, 100}, 0, 0, 0, 1, 1},
        {"hits during the grow-in are silent", false, {30}, 70, 0, 0, 0, 0},
        {"a lethal hit during the grow-in still kills", false, {30, 70}, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        damageEvents = deaths = 0;
        lastDamage = 0;
        EnemyPoolable* e = SpawnWatched(world.baseRecipe, 100, c.grownIn);
        // Has to come after the spawn and before the hits, so that sounds left from the previous
        // case are not counted in this one.
        for (const auto& player : audio->audioSources) player->Stop();
        // No frame runs between the hits. After a lethal one the unit is already back in its pool,
        // and the remaining hits land on that idle unit, which must ignore them.
        for (float hit : c.hits) e->unit->TakeDamage(hit);
        EXPECT_EQ(hitSounds(), c.sounds);
        EXPECT_FLOAT_EQ(e->unit->currentHealth, c.health);
        EXPECT_EQ(damageEvents, c.damageEvents);
        EXPECT_FLOAT_EQ(lastDamage, c.lastDamage);
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(e->insidePool, c.deaths == 1);  // the lethal hit returned it to its pool
        // Survivors are killed so that they return to the pool and drop their watchers. The death
        // this adds comes after the checks and is cleared at the top of the loop.
        if (c.deaths == 0) world.Kill(e);
        world.h.Step(1, EnemyTestWorld::FRAME);
    }
}

TEST_F(EnemyUnitTest, HealthBarShowsOnTheFirstHitAndEasesToTheNewRatio) {
    world.Build({});
    EnemyPoolable* e = SpawnWatched(world.baseRecipe, 100);
    EnemyHealthBar& bar = Bar(e);
    const engine::MeshRenderer& renderer = *bar.healthBar;
    EXPECT_FALSE(bar.visible);
    EXPECT_FLOAT_EQ(renderer.propertyBlock().GetFloat(EnemyHealthBar::alphaID), 0);
    e->unit->TakeDamage(40);
    world.h.Step(3, EnemyTestWorld::FRAME);
    EXPECT_TRUE(bar.visible);
    // The hit sets the ratio to 60 / 100 = 0.6. Three frames later the drawn value must lie
    // strictly between 0.6 and 1, which tells easing apart from a jump.
    const float early = renderer.propertyBlock().GetFloat(EnemyHealthBar::ratioID);
    EXPECT_LT(early, 1.0f);
    EXPECT_GT(early, 0.6f);
    world.h.StepSeconds(1.0, EnemyTestWorld::FRAME);
    EXPECT_FLOAT_EQ(renderer.propertyBlock().GetFloat(EnemyHealthBar::alphaID), 1);
    EXPECT_NEAR(renderer.propertyBlock().GetFloat(EnemyHealthBar::ratioID), 0.6f, 1e-3f);
    // The drawn fill follows: 60 % wide, still flush with the bar's left end, its colour the one
    // for 60 %; the dark back fades in with it.
    const engine::Transform& fill = *bar.fill;
    EXPECT_NEAR(fill.localScale().x, 0.6f, 1e-3f);
    // The fill is placed by its centre, so it has to shift as it shrinks: at 0.6 wide the centre
    // sits at -0.2, and -0.2 - 0.3 = -0.5 is the unchanged left end.
    EXPECT_NEAR(fill.localPosition().x - fill.localScale().x * 0.5f, -0.5f, 1e-3f);
    const glm::vec4 color = renderer.propertyBlock().GetColor(EnemyHealthBar::colorID);
    // Computed from the ratio now drawn instead of a plain 0.6, so the small remainder of the
    // easing cannot upset the tighter colour tolerance.
    const glm::vec4 expected = HealthBarFillColor(bar.look, renderer.propertyBlock().GetFloat(EnemyHealthBar::ratioID));
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(color[k], expected[k], 1e-4f);
    EXPECT_FLOAT_EQ(bar.back->propertyBlock().GetFloat(EnemyHealthBar::drawAlphaID), 1);
    EXPECT_EQ(bar.back->propertyBlock().GetColor(EnemyHealthBar::colorID), bar.look.back);

    // A unit without maximum health shows an empty bar, not NaN.
    e->unit->maxHealth = 0;
    // Health goes from 60 to 50 while the maximum is 0, so a plain division would give infinity.
    // The bar has to settle at 0 instead.
    e->unit->TakeDamage(10);
    world.h.StepSeconds(1.0, EnemyTestWorld::FRAME);
    const float ratio = renderer.propertyBlock().GetFloat(EnemyHealthBar::ratioID);
    EXPECT_FALSE(std::isnan(ratio));
    EXPECT_NEAR(ratio, 0.0f, 1e-3f);
}

TEST_F(EnemyUnitTest, FreezesAreCountedAndStopTheWalk) {
    world.Build({});
    EnemyPoolable* e = SpawnWatched(world.baseRecipe, 100);
    EnemyMovementController& m = *e->movement;
    m.SetSpeed(2);
    engine::Animator& animator = *m.animator;
    // Looks the path entry up afresh on each call, so no pointer into the path's records is held
    // while frames run.
    auto walked = [&] { return world.path->FindPathInfo(*e)->totalTraveledDistance; };

    // Two stops need two releases, so that one freeze ending does not cut short another that is
    // still running.
    m.SetMovementState(false);
    m.SetMovementState(false);
    m.SetAnimationSpeed(0);
    EXPECT_EQ(animator.speed, 0);
    const float before = walked();
    world.h.StepSeconds(0.5, EnemyTestWorld::FRAME);
    EXPECT_FLOAT_EQ(walked(), before);
    // GetSpeed reports 0 during a stop, but the 2 set earlier is kept: it reads 2 again after the
    // last release without another SetSpeed.
    EXPECT_EQ(m.GetSpeed(), 0);
    EXPECT_TRUE(m.rb->isKinematic());
    m.SetAnimationSpeed(1);  // ignored while stopped
    EXPECT_EQ(animator.speed, 0);

    m.SetMovementState(true);  // one of two released: still stopped
    world.h.StepSeconds(0.5, EnemyTestWorld::FRAME);
    EXPECT_FLOAT_EQ(walked(), before);
    m.SetMovementState(true);
    m.SetMovementState(true);  // a surplus release leaves it moving
    // The count must not fall below zero. At -1 the next freeze would only bring it back to 0, and
    // the enemy would walk on.
    EXPECT_EQ(m.movementStoppers, 0);
    EXPECT_FALSE(m.rb->isKinematic());
    EXPECT_EQ(m.GetSpeed(), 2);
    m.SetAnimationSpeed(1);
    EXPECT_EQ(animator.speed, 1);
    world.h.StepSeconds(0.5, EnemyTestWorld::FRAME);
    // Speed 2 for 0.5 s is 1 unit; the tolerance covers the rounding to whole frames.
    EXPECT_NEAR(walked(), before + 1.0f, 0.05f);
    // The model faces the way it walks (+x).
    const glm::vec3 facing = m.meshHolder->rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(facing.x, 0.9f);
}

TEST_F(EnemyUnitTest, OrdinaryEnemyAtTheCastleCostsOneHeartAndPaysItsDrop) {
    EnemyTestWorld::Options options;
    options.points = {{0, 0, 0}, {2, 0, 0}};
    options.castleHp = 3;
    options.goldCounter = true;
    world.Build(options);
    const int goldBefore = world.gold->GetResource();
    EnemyPoolable* e = SpawnWatched(world.baseRecipe, 100, false);
    e->movement->SetSpeed(4);
    // The path is 2 long and the speed 4, so the enemy arrives after about 0.5 s and the second
    // half is margin. Nothing damages it: reaching the castle is what ends it, and the drop of 5
    // is still paid.
    world.h.StepSeconds(1.0, EnemyTestWorld::FRAME);
    EXPECT_EQ(world.castle->GetCurrentHp(), 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(world.gold->GetResource(), goldBefore + 5);
    EXPECT_EQ(world.path->GetEnemyCount(), 0);
}

TEST_F(EnemyUnitTest, BossStaysAtTheCastleAndLandsAHitEveryCooldown) {
    EnemyTestWorld::Options options;
    options.points = {{0, 0, 0}, {1, 0, 0}};
    options.castleHp = 10;
    world.Build(options);
    EnemyPoolable* boss = SpawnWatched(world.bossRecipe, 500, false);
    boss->movement->SetSpeed(100);  // at the castle on the first step
    std::vector<double> hits;
    world.castle->DamagedEvent.Subscribe([&] { hits.push_back(engine::Time::time()); });
    double arrival = -1;
    engine::Animator& animator = *boss->movement->animator;
    // 700 steps of 0.01 s are 7 s, enough for the third hit 4.5 s after arrival. The limit keeps
    // the test from hanging if the hits never come.
    for (int i = 0; i < 700 && hits.size() < 3; ++i) {
        world.h.Step(1, 0.01);
        if (arrival < 0 && world.path->IsPathCompleted(*boss)) {
            // Arrival is taken from the fixed clock and the hits from the frame clock, which is
            // why the comparison below allows 0.021 s, about two frames.
            arrival = engine::Time::fixedTime();
            EXPECT_TRUE(animator.IsInState("Attack"));
        }
    }
    ASSERT_EQ(hits.size(), 3u);
    // The first blow lands 0.5 s into the attack and the next ones follow at a 2 s cooldown.
    const double expected[] = {0.5, 2.5, 4.5};
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(hits[k] - arrival, expected[k], 0.021);
    EXPECT_TRUE(boss->unit->IsAlive());
    EXPECT_EQ(world.path->GetEnemyCount(), 1);
    EXPECT_EQ(world.castle->GetCurrentHp(), 7);
}

TEST_F(EnemyUnitTest, PooledReuseResetsEveryPerUseField) {
    EnemyTestWorld::Options options;
    options.points = {{0, 0, 0}, {1, 0, 0}};
    options.castleHp = 10;
    world.bossRecipe.startingPoolSize = 0;  // so the pool's queue holds exactly the two used bosses
    world.Build(options);
    // Two bosses: a pool reuses a copy only while two are idle, the first returned first.
    EnemyPoolable* first = SpawnWatched(world.bossRecipe, 500);
    EnemyPoolable* second = world.Spawn(world.bossRecipe, 500);
    first->movement->SetSpeed(100);
    world.h.Step(3, EnemyTestWorld::FRAME);  // at the castle, mid-attack
    auto& attack = *first->GetComponent<BossEnemyAttackController>();
    ASSERT_TRUE(attack.isAttacking);
    // From here to the kills the first boss is left as dirty as possible: bar shown, two stops
    // held, animation at 0, attack under way. Each of these is checked after the reuse, so a new
    // per-use field should be dirtied here too.
    first->unit->TakeDamage(10);           // shows the bar
    first->movement->SetMovementState(false);
    first->movement->SetMovementState(false);
    first->movement->SetAnimationSpeed(0);
    // The order matters: the first boss enters the queue ahead of the second, so the next spawn
    // hands it back, as the assertion below requires.
    world.Kill(first);
    world.Kill(second);

    // A health different from the first use, so a leftover 500 or 490 would show.
    EnemyPoolable* again = world.Spawn(world.bossRecipe, 300);
    ASSERT_EQ(again, first);
    EnemyUnit& unit = *again->unit;
    EnemyMovementController& m = *again->movement;
    EnemyHealthBar& bar = Bar(again);
    EXPECT_FLOAT_EQ(unit.currentHealth, 300);
    EXPECT_FLOAT_EQ(unit.maxHealth, 300);
    EXPECT_TRUE(unit.IsGrowingIn());
    EXPECT_EQ(m.meshHolder->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(m.movementStoppers, 0);
    EXPECT_FALSE(m.IsStopped());
    EXPECT_FALSE(m.rb->isKinematic());
    EXPECT_EQ(m.animator->speed, 1);
    // glm's constructor takes w first, so this is the identity rotation. Value and target are both
    // checked, since a stale target would turn the fresh model towards its old heading.
    EXPECT_EQ(m.orientation.currentValue, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(m.orientation.targetValue, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(m.lastPos, world.path->GetPathStartPos());
    EXPECT_FALSE(attack.isAttacking);
    EXPECT_EQ(attack.attackTimestamp, 0);
    EXPECT_EQ(attack.attackLandTimestamp, 0);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.ratio.currentValue, 1);
    EXPECT_EQ(bar.ratio.targetValue, 1);
    EXPECT_FLOAT_EQ(world.path->FindPathInfo(*again)->totalTraveledDistance, 0);

    // Neither the old grow-in nor the old fade-in finishes on the new use.
    m.SetSpeed(0);
    // Looks 0.1 s before and 0.1 s after the grow-in should end. Finishing early would mean that
    // something from the previous use was still running.
    world.h.StepSeconds(EnemyUnit::GROW_IN_SECONDS - 0.1, EnemyTestWorld::FRAME);
    EXPECT_TRUE(unit.IsGrowingIn());
    EXPECT_FALSE(bar.visible);
    world.h.StepSeconds(0.2, EnemyTestWorld::FRAME);
    EXPECT_FALSE(unit.IsGrowingIn());
    EXPECT_EQ(m.meshHolder->localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(bar.visible);
}

TEST_F(EnemyUnitTest, OrdinaryEnemiesDrawInARandomOrderElitesKeepTheirs) {
    world.Build({});
    for (const PoolRecipe* recipe : {&world.baseRecipe, &world.eliteRecipe}) {
        EnemyPoolable* e = world.Spawn(*recipe, 10);
        const int order = e->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)->sortingOrder;
        // The base order is random, so only its range of -999 to 0 can be checked; 0 itself is a
        // valid draw.
        if (recipe == &world.baseRecipe) {
            EXPECT_LE(order, 0);
            EXPECT_GE(order, -999);
        } else {
            EXPECT_EQ(order, 0);
        }
    }
}

TEST_F(EnemyUnitTest, DeathRequestsTheDeathEffectWithTheEnemyPicture) {
    world.Build({});
    EnemyPoolable* e = SpawnWatched(world.baseRecipe, 10);
    world.h.Step(1, EnemyTestWorld::FRAME);  // the effects subscribe at their first run
    world.Kill(e);
    std::vector<EnemyDeathFXPoolable*> effects;
    world.h.engine().FindObjectsOfType(effects);
    // Exactly one effect: a second would mean that a single death had requested it twice.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->sprite->sprite, "enemy_base");
}

TEST(EnemyMovementController, ModelTurnsToFaceTheWayItWalks) {
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0.6f, 0, -0.8f}, {-0.8f, 0, -0.6f}};
    for (const glm::vec3& direction : directions) {
        // Folds the direction into one number that differs for each entry: (0.6, 0, -0.8) shows as
        // 5.2 and (-1, 0, 0) as -10.
        SCOPED_TRACE(direction.x * 10 + direction.z);
        gk::test::ScopedDataDirectory dir;
        EnemyTestWorld world;
        EnemyTestWorld::Options options;
        // At speed 2 the enemy covers about 2 of the 100 units, so it is still walking straight
        // ahead when its facing is read.
        options.points = {{0, 0, 0}, direction * 100.0f};
        world.Build(options);
        EnemyPoolable* e = world.Spawn(world.baseRecipe, 10);
        e->movement->SetSpeed(2);
        world.h.StepSeconds(1.0, EnemyTestWorld::FRAME);
        const glm::vec3 facing = e->movement->meshHolder->rotation() * glm::vec3(0, 0, 1);
        // The directions have length 1, so the dot product is the cosine of the angle between
        // them; 0.999 allows roughly 2.6 degrees of turning still to do.
        EXPECT_GT(glm::dot(facing, direction), 0.999f);
        // Easing between rotations can shorten a quaternion, and one that is not of unit length no
        // longer describes a pure rotation.
        EXPECT_NEAR(glm::length(e->movement->orientation.currentValue), 1.0f, 1e-5f);
    }
}
