// Homing bullet flight, hits and bounces.
#include "heroes/HeroBullet.h"

#include <algorithm>
#include <cmath>

#include "battle/DamageCounterManager.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/QuillMiscExtensions.h"

namespace game {

namespace {

// Both the write and the check of disposeTimestamp go through this clock, so the two stay
// comparable.
float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void HeroBullet::OnCreate() {
    StandardPoolable::OnCreate();
    projectileCollider = GetComponent<engine::Collider>();
    if (!projectileCollider) engine::Log::Error("HeroBullet | " + gameObject().name() + " has no collider; it cannot hit");
    if (engine::Transform* body = mesh.Get()) {
        meshRenderer = body->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
        bulletParticle = body->gameObject().GetComponentInChildren<engine::ParticleEffect>(true);
    }
}

// Resets the per-flight state, because a pooled copy still holds the values of its last flight.
// The colour given to SetColor is not reset here and stays until it is set again.
void HeroBullet::InitializeBullet(EnemyUnit* target, float newDamage, float newSpeed, const glm::vec4& newDamageColor,
                                  int newBounce, const DamageSource& newSource) {
    // Cleared first: DestroyProjectile returns at once while this is set, so the exit without an
    // enemy below would raise no event and set no new disposeTimestamp.
    isMarkedToBeDestroyed = false;
    if (engine::Collider* c = projectileCollider.Get()) c->SetEnabled(true);
    damage = newDamage;
    speed = newSpeed;
    damageColor = newDamageColor;
    bounce = newBounce;
    source = newSource;
    lifeTimeTimer = lifeTime;
    SetSize(1);
    EnemyPoolable* enemy = target ? target->poolable.Get() : nullptr;
    if (!enemy) {
        targetEnemy = nullptr;
        DestroyProjectile(false);
        return;
    }
    // Needs speed to be set already, since the length of the leg is divided by it.
    SetTargetEnemy(*enemy);
    if (engine::MeshRenderer* r = meshRenderer.Get()) {
        r->SetEnabled(true);
    } else if (engine::ParticleEffect* p = bulletParticle.Get()) {
        // Clears what the previous flight left behind, as its end only stopped the emission.
        p->Clear(true);
        p->Play(true);
    }
    ProjectileInitializedEvent.Raise();
}

void HeroBullet::SetColor(const glm::vec4& color) {
    for (const auto& effect : colorableParticles)
        if (engine::ParticleEffect* p = effect.Get()) p->main.startColor = color;
}

// Replaces the scale rather than multiplying it. InitializeBullet sets it back to 1, so another
// size has to be set after the launch.
void HeroBullet::SetSize(float multiplier) {
    if (engine::Transform* body = mesh.Get()) body->SetLocalScale(glm::vec3(multiplier));
}

// Used for the launch and for each bounce. It leaves lifeTimeTimer alone, so all legs of a flight
// share one lifeTime.
void HeroBullet::SetTargetEnemy(EnemyPoolable& enemy) {
    movementStartPos = transform().position();
    // Fixed for the whole leg: 6 units at speed 12 take 0.5 s, even if the enemy walks away
    // meanwhile. At speed 0 a real distance gives infinity, and the bullet hangs at its start
    // until its lifetime runs out.
    targetReachDuration = glm::distance(movementStartPos, enemy.LastPosition()) / speed;

    glm::vec3 aim = enemy.LastPosition();
    if (EnemyPathManager* path = EnemyPathManager::Instance()) {
        const EnemyMovementController* movement = enemy.movement.Get();
        float lead = (movement ? movement->GetSpeed() : 0.0f) * targetReachDuration;
        // A standing enemy and a bullet that never arrives (speed 0) would give 0 × ∞.
        if (!std::isfinite(lead)) lead = 0;
        // The lead only turns the body; OnUpdate steers by the enemy's current position. An enemy
        // of speed 2 and a leg of 0.5 s give a lead of 1.
        aim = path->GetEnemyPos(enemy, lead, false);
    }
    movementTimer = 0;
    targetEnemy = enemy.unit;

    if (engine::Transform* body = mesh.Get()) {
        const glm::vec3 direction(aim.x - movementStartPos.x, 0.0f, aim.z - movementStartPos.z);
        // An aim straight below the bullet gives no direction: the body keeps its heading.
        if (glm::length(direction) > 0.00001f) body->SetRotation(engine::LookRotation(direction));
    }

    // Off and on again, so an enemy already touching the bullet counts as a new contact.
    if (engine::Collider* c = projectileCollider.Get()) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
}

void HeroBullet::OnUpdate() {
    if (isMarkedToBeDestroyed) {
        if (Now() > disposeTimestamp) Dispose();
        return;
    }
    const float dt = engine::Time::deltaTime();
    lifeTimeTimer -= dt;
    EnemyUnit* enemy = targetEnemy.Get();
    // A target that dies in flight ends the bullet without an explosion, even with bounces left.
    if (lifeTimeTimer <= 0 || !enemy || !enemy->IsAlive()) {
        DestroyProjectile(false);
        return;
    }
    movementTimer += dt;
    // A leg of no length (or a NaN one) is already over; dividing would give 0/0 on a paused frame.
    const float t = targetReachDuration > 0 ? std::clamp(movementTimer / targetReachDuration, 0.0f, 1.0f) : 1.0f;
    const EnemyPoolable* poolable = enemy->poolable.Get();
    const glm::vec3 enemyPos = poolable ? poolable->LastPosition() : enemy->transform().position();
    const glm::vec3 goal(enemyPos.x, movementStartPos.y, enemyPos.z);
    // Interpolated from the leg's start, not stepped from the last position: 0.2 s into a 0.5 s
    // leg the bullet is 40% of the way to where the enemy is now. At 1 it stays on the enemy until
    // a contact or the lifetime ends it.
    transform().SetPosition(movementStartPos + (goal - movementStartPos) * t);
}

void HeroBullet::OnTriggerEnter(engine::Collider& other) {
    if (isMarkedToBeDestroyed) return;
    EnemyUnit* enemy = nullptr;
    if (!QuillMiscExtensions::TryGetRigidbodyComponent(other, enemy)) return;
    // Other enemies met on the way are flown through.
    if (enemy != targetEnemy.Get() || !enemy->IsAlive()) return;

    const EnemyPoolable* poolable = enemy->poolable.Get();
    // Read before the damage, so the number appears where the enemy was hit whatever its death
    // sets off.
    const glm::vec3 hitPos = poolable ? poolable->LastPosition() : enemy->transform().position();
    enemy->TakeDamage(damage, source);
    if (DamageCounterManager* counter = DamageCounterManager::Instance()) counter->Show(damage, hitPos, damageColor, 1);
    DamageGivenEvent.Raise(enemy, this);

    // A bullet launched with bounce 2 can hit three times: the count goes 2, 1, 0, and the hit
    // that finds 0 ends it.
    if (bounce <= 0) {
        DestroyProjectile(true);
        return;
    }
    EnemyPathManager* path = EnemyPathManager::Instance();
    // May pick the enemy just hit; the collider toggle lets it be hit again while still touching.
    EnemyPoolable* next = path ? path->GetRandomEnemy() : nullptr;
    if (next) SetTargetEnemy(*next);
    else DestroyProjectile(true);
    bounce -= 1;
    if (engine::ParticleEffect* fx = explosionFX.Get()) fx->Play(true);
}

void HeroBullet::DestroyProjectile(bool playEffect) {
    if (isMarkedToBeDestroyed) return;
    // Set before the event below, so a listener that calls back into this method changes nothing
    // and the event is raised once per flight.
    isMarkedToBeDestroyed = true;
    if (engine::Collider* c = projectileCollider.Get()) c->SetEnabled(false);
    disposeTimestamp = Now() + desposeDelay;
    if (engine::MeshRenderer* r = meshRenderer.Get()) {
        r->SetEnabled(false);
    } else if (engine::ParticleEffect* p = bulletParticle.Get()) {
        p->Stop(true, engine::ParticleStopBehavior::StopEmitting);  // emitted particles live on
    }
    if (playEffect) {
        if (engine::ParticleEffect* fx = explosionFX.Get()) fx->Play(true);
    }
    AboutToBeDestroyedEvent.Raise(this);
}

}  // namespace game
