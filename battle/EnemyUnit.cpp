// Enemy health and death.
#include "battle/EnemyUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/DamageStatistics.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/TweenShortcuts.h"
#include "interface/GlobalAudioManager.h"

namespace game {

// Runs an enemy's health through repeated pool uses. Leaving the pool refills health, switches the
// collider off and grows the model from nothing; the end of that tween switches the collider back
// on. The disabled collider is itself the mark of growing in, which TakeDamage consults before
// raising its event. A lethal hit raises DeathEvent and then disposes the pool handle.
// SetMaxHealth writes both health values, so it works before or after leaving the pool.
int EnemyUnit::EnemyLayer() {
    const int named = engine::LayerMask::NameToLayer(LAYER_NAME);
    if (named >= 0) return named;
    // The search only goes upwards: if layers 8 and 9 have names and 10 has none, 10 becomes the
    // enemy layer.
    int layer = PREFERRED_LAYER;
    while (layer < engine::LayerMask::LAYER_COUNT && !engine::LayerMask::LayerToName(layer).empty()) ++layer;
    if (layer >= engine::LayerMask::LAYER_COUNT) {
        engine::Log::Error("EnemyUnit | No free physics layer for \"Enemy\"; enemies use the default layer");
        return 0;
    }
    engine::LayerMask::SetLayerName(layer, LAYER_NAME);
    return layer;
}

void EnemyUnit::OnCreate() {
    DeathEvent.Reserve(8);  // drop, effects and path, plus the projectiles and freezes tracking the enemy
    poolable = GetComponent<EnemyPoolable>();
    coll = gameObject().GetComponentInChildren<engine::Collider>(true);
    if (!coll) engine::Log::Error("EnemyUnit | " + gameObject().name() + " has no hit collider");
    if (EnemyPoolable* p = poolable.Get()) {
        p->PoolLeaveEvent.Subscribe<&EnemyUnit::OnPoolLeave>(this);
        p->PoolReturnEvent.Subscribe<&EnemyUnit::OnPoolReturn>(this);
    } else {
        engine::Log::Error("EnemyUnit | " + gameObject().name() + " has no EnemyPoolable");
    }
}

void EnemyUnit::OnDestroy() {
    EnemyPathManager* path = EnemyPathManager::Instance();
    // EnemyPoolable::OnDestroy makes the same call, so ForgetEnemy can be reached twice for one
    // enemy.
    if (EnemyPoolable* p = poolable.Get(); p && path) path->ForgetEnemy(*p);
}

void EnemyUnit::SetMaxHealth(float amount) {
    maxHealth = amount;
    currentHealth = amount;
}

// An enemy without a collider never counts as growing in.
bool EnemyUnit::IsGrowingIn() const {
    const engine::Collider* c = coll.Get();
    return c && !c->enabled();
}

void EnemyUnit::TakeDamage(float damage, const DamageSource& source) {
    if (!std::isfinite(damage)) {
        engine::Log::Warning("EnemyUnit | Ignored non-finite damage on " + gameObject().name());
        return;
    }
    // Written so that a NaN health (however it came about) also counts as dead.
    if (!(currentHealth > 0)) return;
    // Before the death handlers run: a lethal hit may end the level, whose popups show the totals.
    if (source.IsHero()) DamageStatistics::RecordIfPresent(source, std::min(damage, currentHealth));
    currentHealth -= damage;
    if (currentHealth > 0) {
        if (IsGrowingIn()) return;
        DamageTakenEvent.Raise(DamageEventArgs{damage, this});
    } else {
        DeathEvent.Raise(this);
        if (EnemyPoolable* p = poolable.Get()) p->Dispose();
    }
    GlobalAudioManager::PlayIfPresent(ClipTag::Enemy_Hit);
}

void EnemyUnit::OnPoolLeave(StandardPoolable*) {
    growTween.Kill(false);
    currentHealth = maxHealth;
    if (engine::Collider* c = coll.Get()) c->SetEnabled(false);
    EnemyMovementController* movement = poolable ? poolable->movement.Get() : nullptr;
    engine::Transform* model = movement ? movement->meshHolder.Get() : nullptr;
    if (!model) {
        // With no model there is no tween to re-enable the collider, and the enemy would stay
        // unhittable.
        EndGrowIn();
        return;
    }
    model->SetLocalScale(glm::vec3(0.0f));
    growTween = engine::TweenScale(*model, 1.0f, GROW_IN_SECONDS).OnComplete([this] { EndGrowIn(); });
}

void EnemyUnit::OnPoolReturn(StandardPoolable*) {
    // A grow-in still running must not finish on the idle copy (it would make the next use
    // hittable early and fight that use's own grow-in).
    growTween.Kill(false);
}

void EnemyUnit::EndGrowIn() {
    if (engine::Collider* c = coll.Get()) c->SetEnabled(true);
}

}  // namespace game
