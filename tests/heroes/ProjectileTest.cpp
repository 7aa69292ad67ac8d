// Projectiles: homing bullets and their bounces, lobbed missiles with landing damage, chasers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SphereCollider.h"
#include "engine/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMissile.h"
#include "heroes/TargetChaserBullet.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;

namespace {

// A one-shot, silent effect: with `playOnAwake` off, a later `isPlaying()` can be true only
// because the projectile started it. The reference lets callers change a setting or keep the
// address.
engine::ParticleEffect& AddEffect(engine::GameObject& object, float duration) {
    auto& fx = object.AddComponent<engine::ParticleEffect>();
    fx.main.duration = duration;
    fx.main.loop = false;
    fx.main.playOnAwake = false;
    fx.main.startLifetime = 0.2f;
    return fx;
}

// A bullet as content builds it: trigger sphere on the root, a drawn body (or, with
// `particleBody`, a particle streak as the body), an explosion that is also tinted.
engine::Template MakeBulletTemplate(bool particleBody = false) {
    // The flag is captured by value because the lambda runs when an object is built, after this
    // function has returned.
    return {"Bullet", [particleBody](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Bullet", parent);
                root.AddComponent<engine::SphereCollider>(0.3f).SetIsTrigger(true);
                engine::GameObject& body = engine::CreateGameObject("Body", &root.transform());
                // The particle body loops, so its five-second duration does not end the streak. It
                // gets no MeshRenderer, which leaves the bullet's `meshRenderer` empty in the
                // particle test.
                if (particleBody) AddEffect(body, 5).main.loop = true;
                else body.AddComponent<engine::MeshRenderer>();
                engine::GameObject& explosion = engine::CreateGameObject("Explosion", &root.transform());
                auto& bullet = root.AddComponent<HeroBullet>();
                // BulletGivesUpAfterItsLifeTime steps to 4.9 s and then 5.1 s, so it depends on
                // this value.
                bullet.lifeTime = 5;
                bullet.mesh = &body.transform();
                bullet.explosionFX = &AddEffect(explosion, 0.3f);
                // The explosion is in the tinted list too, so a colour change can be checked
                // through `explosionFX->main.startColor`.
                bullet.colorableParticles.emplace_back(bullet.explosionFX);
                return root;
            }};
}

// `radius` is the landing damage radius and `jump` the peak of the body's local z in flight. The
// flight lasts one second, and the body starts at scale 0.5, so doubling takes it to 1.0; the
// tests rely on both.
engine::Template MakeMissileTemplate(float radius, float jump) {
    return {"Missile", [radius, jump](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Missile", parent);
                engine::GameObject& body = engine::CreateGameObject("Body", &root.transform());
                body.transform().SetLocalScale(glm::vec3(0.5f));
                body.AddComponent<engine::MeshRenderer>();
                engine::GameObject& explosion = engine::CreateGameObject("Explosion", &root.transform());
                auto& missile = root.AddComponent<HeroMissile>();
                missile.damageRadius = radius;
                missile.targetReachDuration = 1;
                missile.jumpAmount = jump;
                missile.mesh = &body.transform();
                missile.explosionFX = &AddEffect(explosion, 0.3f);
                return root;
            }};
}

// The effect sits on the root itself and runs for 1.0 s, longer than the 0.5 s damage delay, so
// the strike and the return to the pool fall at separate times.
engine::Template MakeChaserTemplate() {
    return {"Chaser", [](engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& root = engine::CreateGameObject("Chaser", parent);
                auto& chaser = root.AddComponent<TargetChaserBullet>();
                chaser.damageDelay = 0.5f;
                chaser.bulletFX = &AddEffect(root, 1.0f);
                return root;
            }};
}

// Shared setup for bullets, chasers and, through MissileTest, missiles. Members are constructed in
// the order declared, so the data directory exists before the world and is torn down after it.
class ProjectileTest : public ::testing::Test {
protected:
    gk::test::ScopedDataDirectory dir;
    gk::test::EnemyTestWorld world;
    engine::Template bulletTemplate = MakeBulletTemplate();
    engine::Template particleBulletTemplate = MakeBulletTemplate(true);
    engine::Template chaserTemplate = MakeChaserTemplate();
    // A recipe holds its template's address, so the templates are declared above the recipes.
    PoolRecipe bulletRecipe{"Bullet", 2, &bulletTemplate};
    PoolRecipe particleBulletRecipe{"ParticleBullet", 2, &particleBulletTemplate};
    PoolRecipe chaserRecipe{"Chaser", 2, &chaserTemplate};

    void SetUp() override { world.Build({}); }

    // An enemy on the path (0,0,0) → (100,0,0), grown in and hittable.
    EnemyPoolable* Spawn(float health, float distance) {
        EnemyPoolable* enemy = world.Spawn(world.baseRecipe, health, distance);
        return enemy;
    }
    // The extra 0.1 s carries the enemies clearly past the growing phase, so a test does not hinge
    // on the exact step at which it ends.
    void GrowIn() { world.h.StepSeconds(EnemyUnit::GROW_IN_SECONDS + 0.1); }

    // A null `recipe` selects the mesh-bodied bullet. `bounce` counts further hits after the
    // first, so a bullet can give up to `bounce + 1`. The target is dereferenced, so it must have
    // a unit at launch.
    HeroBullet* Launch(EnemyPoolable* target, glm::vec3 from, float damage, int bounce, float speed = 10,
                       const PoolRecipe* recipe = nullptr) {
        auto* bullet = world.pools->Request<HeroBullet>(recipe ? recipe : &bulletRecipe, from, glm::quat(1, 0, 0, 0));
        bullet->InitializeBullet(target->unit.Get(), damage, speed, glm::vec4(1, 0, 0, 1), bounce);
        return bullet;
    }
};

// ---------------------------------------------------------------------------------------------
// Bullets

struct BounceCase {
    const char* name;
    int bounce;
    std::vector<float> healths;  // enemies at distance 10, 20, …; the first is the target
    std::vector<int> hits;       // expected hits per enemy
};

class BulletBounceTest : public ProjectileTest, public ::testing::WithParamInterface<BounceCase> {};

// Each hit deals 30. With bounce 2 the single 1000-health enemy takes three hits and ends at 910;
// in the pass-on case the 10-health enemy dies and the 100-health one ends at 70.
TEST_P(BulletBounceTest, HitsPassOnUntilTheBounceIsSpent) {
    const BounceCase& c = GetParam();
    std::vector<EnemyPoolable*> enemies;
    for (size_t i = 0; i < c.healths.size(); ++i) enemies.push_back(Spawn(c.healths[i], 10.0f * static_cast<float>(i + 1)));
    GrowIn();
    // The first leg covers 5 units along z at speed 20, about a quarter of a second, so even the
    // bounced legs fit well inside the five-second lifetime.
    HeroBullet* bullet = Launch(enemies[0], {10, 1, -5}, 30, c.bounce, 20);
    std::vector<int> hits(enemies.size(), 0);
    bullet->DamageGivenEvent.Subscribe([&](EnemyUnit* unit, HeroBullet* by) {
        EXPECT_EQ(by, bullet);
        // The comparison adds 0 or 1, so the one handler counts for all enemies, and repeated hits
        // on the same enemy add up.
        for (size_t i = 0; i < enemies.size(); ++i) hits[i] += enemies[i]->unit.Get() == unit;
    });
    int ends = 0;
    bool explodedAtEnd = false;
    bullet->AboutToBeDestroyedEvent.Subscribe([&](HeroBullet* b) {
        ++ends;
        // Sampled inside the handler, this proves the explosion is already playing when the event
        // is raised, not merely at some later step.
        explodedAtEnd = b->explosionFX->isPlaying();
    });
    ASSERT_TRUE(world.StepUntil([&] { return bullet->isMarkedToBeDestroyed; }, 10));
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(explodedAtEnd);
    // The bullet object outlives its end by the dispose delay. With collider and renderer off it
    // can neither touch nor show during that wait.
    EXPECT_FALSE(bullet->projectileCollider->enabled());
    EXPECT_FALSE(bullet->meshRenderer->enabled());
    for (size_t i = 0; i < enemies.size(); ++i) {
        // The formula below would give -20 for a 10-health enemy hit once, so it is applied to
        // survivors only.
        if (!enemies[i]->unit->IsAlive()) continue;
        EXPECT_FLOAT_EQ(enemies[i]->unit->currentHealth, c.healths[i] - 30.0f * static_cast<float>(c.hits[i])) << i;
    }
}

// The last argument turns `name` into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BulletBounceTest,
    ::testing::Values(BounceCase{"no_bounce", 0, {100}, {1}},
                      // The only enemy is its own next target and, still touching, is hit again.
                      BounceCase{"bounce_two_on_one_enemy", 2, {1000}, {3}},
                      // The hit kills the last enemy: no next target, the bullet ends at once.
                      BounceCase{"bounce_one_kills_the_last", 1, {10}, {1}},
                      // The first dies, so the random pick can only be the other one.
                      BounceCase{"bounce_one_passes_on", 1, {10, 100}, {1, 1}}),
    [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, BulletReturnsToItsPoolAfterTheDisposeDelay) {
    EnemyPoolable* enemy = Spawn(100, 10);
    GrowIn();
    HeroBullet* bullet = Launch(enemy, {10, 1, -5}, 30, 0);
    ASSERT_TRUE(world.StepUntil([&] { return bullet->isMarkedToBeDestroyed; }, 5));
    // Being marked and being back in the pool are separate states. The two steps look 0.1 s before
    // and 0.1 s after `desposeDelay`, counted from the mark.
    world.h.StepSeconds(bullet->desposeDelay - 0.1);
    EXPECT_FALSE(bullet->insidePool);
    world.h.StepSeconds(0.2);
    EXPECT_TRUE(bullet->insidePool);
}

TEST_F(ProjectileTest, BulletFliesThroughOtherEnemiesAtItsOwnHeight) {
    EnemyPoolable* target = Spawn(100, 10);  // (10, 0, 0)
    EnemyPoolable* between = Spawn(100, 5);  // (5, 0, 0), right on the way
    GrowIn();
    // Ten units at speed 5 take two seconds, and the straight line passes over x = 5 halfway,
    // where the other enemy stands.
    HeroBullet* bullet = Launch(target, {0, 1, 0}, 30, 0, 5);
    // Both extremes start at the launch height, so they stay equal to 1 only if no sampled frame
    // leaves it. The predicate samples before testing the flag, which includes the final frame.
    float lowest = 1, highest = 1;
    ASSERT_TRUE(world.StepUntil([&] {
        lowest = std::min(lowest, bullet->transform().position().y);
        highest = std::max(highest, bullet->transform().position().y);
        return bullet->isMarkedToBeDestroyed;
    }));
    EXPECT_FLOAT_EQ(between->unit->currentHealth, 100);
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 70);
    EXPECT_FLOAT_EQ(lowest, 1);
    EXPECT_FLOAT_EQ(highest, 1);
}

TEST_F(ProjectileTest, BulletWhoseTargetDiesInFlightEndsQuietly) {
    EnemyPoolable* target = Spawn(100, 10);
    EnemyPoolable* other = Spawn(100, 12);
    GrowIn();
    // Three bounces are left unspent, so the test also shows that a target's death ends the bullet
    // and does not send it on to `other`.
    HeroBullet* bullet = Launch(target, {10, 1, -20}, 30, 3, 5);  // four seconds away
    int hits = 0;
    bullet->DamageGivenEvent.Subscribe([&](EnemyUnit*, HeroBullet*) { ++hits; });
    world.h.StepSeconds(1);
    world.Kill(target);
    // One step is all the bullet gets to notice the death.
    world.h.Step(1);
    EXPECT_TRUE(bullet->isMarkedToBeDestroyed);
    EXPECT_FALSE(bullet->explosionFX->isPlaying());
    // Enemies spawned from here on (the pool may hand out the same object) are no concern of it.
    EnemyPoolable* respawn = Spawn(100, 10);
    EnemyPoolable* respawn2 = Spawn(100, 10);
    // One second has passed since launch, so five more cover the remaining flight and the whole
    // lifetime: a bullet still in play would have struck by now.
    world.h.StepSeconds(5);
    EXPECT_EQ(hits, 0);
    for (EnemyPoolable* e : {other, respawn, respawn2}) EXPECT_FLOAT_EQ(e->unit->currentHealth, 100);
    EXPECT_TRUE(bullet->insidePool);
}

TEST_F(ProjectileTest, BulletGivesUpAfterItsLifeTime) {
    EnemyPoolable* target = Spawn(100, 10);
    GrowIn();
    HeroBullet* bullet = Launch(target, {10, 1, -20}, 30, 0, 1);  // 20 s away, 5 s of life
    world.h.StepSeconds(4.9);
    EXPECT_FALSE(bullet->isMarkedToBeDestroyed);
    world.h.StepSeconds(0.2);
    EXPECT_TRUE(bullet->isMarkedToBeDestroyed);
    // Running out of time is a quiet end: no explosion and no damage, unlike a hit.
    EXPECT_FALSE(bullet->explosionFX->isPlaying());
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 100);
}

TEST_F(ProjectileTest, BulletFollowsAWalkingEnemyAndAimsAhead) {
    EnemyPoolable* target = Spawn(100, 10);
    target->movement->SetSpeed(3);
    // Two steps instead of GrowIn() keep the walking enemy close to x = 10 at launch.
    world.h.Step(2);
    const glm::vec3 start{0, 1, -10};
    HeroBullet* bullet = Launch(target, start, 30, 0, 5);
    // The body faces where the enemy will be when the leg ends, ahead of where it is now.
    const glm::vec3 now = target->movement->lastPos - start;
    const glm::vec3 facing = bullet->mesh->forward();
    EXPECT_NEAR(facing.y, 0, 1e-5f);
    // Both z parts are positive, so a larger x/z means further along the path. With the enemy at x
    // = 10 the direct line gives 10 / 10 = 1, and the lead must exceed that.
    EXPECT_GT(facing.x / facing.z, now.x / now.z);
    ASSERT_TRUE(world.StepUntil([&] { return bullet->isMarkedToBeDestroyed; }, 5));
    // The loss of 30 shows that the bullet reached the enemy although it kept walking after the
    // launch.
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 70);
}

TEST_F(ProjectileTest, ZeroLengthLegOnAPausedFrameStaysFinite) {
    EnemyPoolable* target = Spawn(100, 10);
    world.h.Step(2);
    // Launching from the enemy's own `lastPos` makes the leg zero long, hence the zero duration
    // asserted next.
    HeroBullet* bullet = Launch(target, target->movement->lastPos, 30, 0);
    ASSERT_EQ(bullet->targetReachDuration, 0);
    // With time stopped the elapsed time is zero as well, so plain elapsed / duration would be 0 /
    // 0, a NaN that would spread into the position.
    world.h.SetTimeScale(0);
    world.h.Step(2);
    const glm::vec3 p = bullet->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(p, target->movement->lastPos);
    world.h.SetTimeScale(1);
}

TEST_F(ProjectileTest, BulletWithAParticleBodyStreaksAndStopsEmitting) {
    EnemyPoolable* target = Spawn(100, 10);
    GrowIn();
    HeroBullet* bullet = Launch(target, {10, 1, -5}, 30, 0, 10, &particleBulletRecipe);
    ASSERT_FALSE(bullet->meshRenderer);
    ASSERT_TRUE(bullet->bulletParticle);
    EXPECT_TRUE(bullet->bulletParticle->isEmitting());
    // Launch() tinted the bullet red, so green on the explosion can come only from this call.
    bullet->SetColor({0, 1, 0, 1});
    EXPECT_EQ(bullet->explosionFX->main.startColor, glm::vec4(0, 1, 0, 1));
    ASSERT_TRUE(world.StepUntil([&] { return bullet->isMarkedToBeDestroyed; }, 5));
    // Emission is checked, not playback: particles already in the air may still fade out after the
    // bullet ends.
    EXPECT_FALSE(bullet->bulletParticle->isEmitting());
}

// ---------------------------------------------------------------------------------------------
// Missiles

class MissileTest : public ProjectileTest {
protected:
    engine::Template missileTemplate = MakeMissileTemplate(1.5f, 0);
    engine::Template smallMissileTemplate = MakeMissileTemplate(0.5f, 0);
    engine::Template arcMissileTemplate = MakeMissileTemplate(1.5f, 2);
    PoolRecipe missileRecipe{"Missile", 2, &missileTemplate};
    PoolRecipe smallMissileRecipe{"SmallMissile", 2, &smallMissileTemplate};
    PoolRecipe arcMissileRecipe{"ArcMissile", 2, &arcMissileTemplate};

    // Hides the bullet Launch() of the base fixture. The missile is given the EnemyPoolable
    // itself, not its unit, and deals 40 on landing.
    HeroMissile* Launch(const PoolRecipe& recipe, EnemyPoolable* target, glm::vec3 from = {10, 6, -5}) {
        auto* missile = world.pools->Request<HeroMissile>(&recipe, from, glm::quat(1, 0, 0, 0));
        missile->InitializeMissile(40, target, glm::vec4(0, 0, 1, 1));
        return missile;
    }
};

TEST_F(MissileTest, LandsWhereTheTargetStoodAndHitsEveryoneInTheRadius) {
    EnemyPoolable* target = Spawn(100, 10);  // (10, 0, 0)
    // Distances from the landing point along the path are 1.4 here, 1.6 for `far` and 1.0 for
    // `behind`. With radius 1.5 and damage 40, 100 becomes 60, `far` keeps 100, and the 30-health
    // enemy dies.
    EnemyPoolable* near = Spawn(100, 11.4f);
    EnemyPoolable* far = Spawn(100, 11.6f);  // just outside 1.5
    EnemyPoolable* behind = Spawn(30, 9);    // killed by the landing
    GrowIn();
    HeroMissile* missile = Launch(missileRecipe, target);
    // The checks at 0.9 s and 1.1 s bracket the one-second flight.
    world.h.StepSeconds(0.9);
    EXPECT_FALSE(missile->isMarkedToBeDestroyed);
    world.h.StepSeconds(0.2);
    ASSERT_TRUE(missile->isMarkedToBeDestroyed);
    EXPECT_NEAR(glm::distance(missile->transform().position(), glm::vec3(10, 1, 0)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 60);
    EXPECT_FLOAT_EQ(near->unit->currentHealth, 60);
    EXPECT_FLOAT_EQ(far->unit->currentHealth, 100);
    EXPECT_FALSE(behind->unit->IsAlive());
    EXPECT_TRUE(missile->explosionFX->isPlaying());
    EXPECT_FALSE(missile->meshRenderer->enabled());
    // These steps reach 1.9 s and 2.2 s after launch, which puts the return to the pool roughly a
    // second after the landing.
    world.h.StepSeconds(0.8);
    EXPECT_FALSE(missile->insidePool);
    world.h.StepSeconds(0.3);
    EXPECT_TRUE(missile->insidePool);
}

TEST_F(MissileTest, WalkingTargetIsMissedWithASmallRadiusButTheShellStillExplodes) {
    EnemyPoolable* target = Spawn(100, 10);
    target->movement->SetSpeed(4);
    GrowIn();
    // The landing point is fixed at launch. In one second at speed 4 the enemy walks 4 units, far
    // beyond the 0.5 radius.
    HeroMissile* missile = Launch(smallMissileRecipe, target);
    ASSERT_TRUE(world.StepUntil([&] { return missile->isMarkedToBeDestroyed; }, 3));
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 100);
    EXPECT_TRUE(missile->explosionFX->isPlaying());
}

TEST_F(MissileTest, LandsAndExplodesWithNobodyLeft) {
    EnemyPoolable* target = Spawn(100, 10);
    GrowIn();
    HeroMissile* missile = Launch(missileRecipe, target);
    world.h.StepSeconds(0.3);
    // Killed with about 0.7 s of flight left. Unlike a bullet, the missile carries on to its
    // landing point and explodes without a target.
    world.Kill(target);
    ASSERT_TRUE(world.StepUntil([&] { return missile->isMarkedToBeDestroyed; }, 3));
    EXPECT_TRUE(missile->explosionFX->isPlaying());
}

TEST_F(MissileTest, BodyGrowsToTwiceItsSizeAlongAnArcOrAStraightLine) {
    struct Case {
        const PoolRecipe* recipe;
        float peak;  // body's local z at mid-flight
    };
    for (const Case c : {Case{&missileRecipe, 0}, Case{&arcMissileRecipe, 2}}) {
        EnemyPoolable* target = Spawn(1000, 10);
        GrowIn();
        HeroMissile* missile = Launch(*c.recipe, target);
        engine::Transform& body = *missile->mesh;
        EXPECT_FLOAT_EQ(body.localScale().x, 0.5f);  // the start value at once
        float highest = 0;
        ASSERT_TRUE(world.StepUntil([&] {
            // Starting from 0, this keeps the largest local z seen. Frames may straddle the exact
            // peak, hence the 0.05 tolerance below.
            highest = std::max(highest, body.localPosition().z);
            return missile->isMarkedToBeDestroyed;
        }, 3));
        // Two more steps let the body settle before its final position and scale are read.
        world.h.Step(2);
        EXPECT_NEAR(highest, c.peak, 0.05f);
        EXPECT_NEAR(body.localPosition().z, 0, 1e-4f);
        EXPECT_FLOAT_EQ(body.localScale().x, 1.0f);
        // Launched again from its pool, the body starts over at its own size.
        world.h.StepSeconds(1.5);
        ASSERT_TRUE(missile->insidePool);
        // Clears the path, so the next case starts without this enemy.
        world.Kill(target);
    }
}

// ---------------------------------------------------------------------------------------------
// Chasers

TEST_F(ProjectileTest, ChaserRidesItsEnemyAndStrikesOnceAfterTheDelay) {
    EnemyPoolable* target = Spawn(100, 10);
    target->movement->SetSpeed(2);
    GrowIn();
    // No position is passed: SetTarget() attaches the chaser to the enemy and places it there.
    auto* chaser = world.pools->Request<TargetChaserBullet>(&chaserRecipe);
    const glm::vec3 origin{0, 1, -5};
    chaser->SetTarget(target, origin, 25, glm::vec4(1, 1, 0, 1));
    EXPECT_TRUE(chaser->transform().IsChildOf(target->transform()));
    EXPECT_EQ(chaser->transform().position(), target->transform().position());
    // The chaser sits on the enemy while its emitter is shifted back to `origin`, so the effect
    // starts at the shooter's end.
    EXPECT_EQ(chaser->bulletFX->shape.position, origin - target->transform().position());
    // The checks at 0.4 s and 0.6 s bracket the 0.5 s delay, and those at 0.9 s and 1.1 s bracket
    // the effect's one second.
    world.h.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 100);
    EXPECT_EQ(chaser->transform().position(), target->transform().position());
    world.h.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 75);
    world.h.StepSeconds(0.3);
    EXPECT_FALSE(chaser->insidePool);
    world.h.StepSeconds(0.2);  // the effect's second is over
    EXPECT_TRUE(chaser->insidePool);
    // Still 75, not 50: one strike, although the chaser stayed on the enemy until its effect was
    // over.
    EXPECT_FLOAT_EQ(target->unit->currentHealth, 75);
}

TEST_F(ProjectileTest, ChaserWhoseEnemyDiesFirstDealsNothing) {
    EnemyPoolable* target = Spawn(100, 10);
    EnemyPoolable* other = Spawn(100, 20);
    GrowIn();
    auto* chaser = world.pools->Request<TargetChaserBullet>(&chaserRecipe);
    chaser->SetTarget(target, {0, 1, -5}, 25, glm::vec4(1.0f));
    // Stops 0.2 s short of the strike, so it is still pending when the enemy dies.
    world.h.StepSeconds(0.3);
    world.Kill(target);
    // No step runs between the kill and this check, so the chaser must go back to its pool during
    // the death itself.
    EXPECT_TRUE(chaser->insidePool);
    EXPECT_FALSE(chaser->transform().IsChildOf(target->transform()));  // not left inside the pooled enemy
    // It let go of the death event: the dead enemy has the listeners of one that had no chaser.
    world.Kill(other);
    // Comparing with `other`, killed the same way, avoids a fixed count that would depend on who
    // else listens to the event.
    EXPECT_EQ(target->unit->DeathEvent.HandlerCount(), other->unit->DeathEvent.HandlerCount());
    // Enemy objects come back for new spawns: the chaser strikes none of them.
    EnemyPoolable* respawn = Spawn(100, 0);
    // Two enemies have died, so two spawns give both of their objects a chance to come back.
    EnemyPoolable* respawn2 = Spawn(100, 0);
    // One second is well past the 0.2 s left on the delay, so a strike still pending would have
    // landed.
    world.h.StepSeconds(1);
    EXPECT_FLOAT_EQ(respawn->unit->currentHealth, 100);
    EXPECT_FLOAT_EQ(respawn2->unit->currentHealth, 100);
}

}  // namespace
