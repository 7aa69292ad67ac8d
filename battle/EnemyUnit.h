// An enemy's health, the damage it takes and its death. Health only ever goes down through
// TakeDamage; the lethal hit raises DeathEvent once and sends the enemy back to its pool.
#pragma once

#include "battle/DamageEventArgs.h"
#include "battle/DamageSource.h"
#include "battle/EnemyType.h"
#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"

namespace game {

class EnemyPoolable;
class StandardPoolable;

class EnemyUnit : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("coll", coll);
        w.RequiredFound("poolable", poolable);
    }
    // The physics layer of every enemy's hit collider (projectiles look for it).
    static constexpr const char* LAYER_NAME = "Enemy";
    static constexpr int PREFERRED_LAYER = 8;
    // Seconds the model takes to grow in after a spawn; projectiles pass through meanwhile.
    static constexpr float GROW_IN_SECONDS = 0.5f;

    EnemyType type = EnemyType::Base;  // content
    float maxHealth = 0;               // set at spawn by the wave
    float currentHealth = 0;           // alive while above 0
    engine::Ref<engine::Collider> coll;       // the hit collider among the children
    engine::Ref<EnemyPoolable> poolable;

    // A non-lethal hit on a hittable enemy. Listeners on the enemy subscribe once; others
    // unsubscribe when the enemy dies.
    engine::Event<const DamageEventArgs&> DamageTakenEvent;
    // Raised exactly once per use, inside the lethal TakeDamage, before the enemy returns to its
    // pool. Handlers run in subscription order: resource drop, effects, then the path manager
    // (which may end the wave and the level), then projectiles and freezes that track the enemy.
    engine::Event<EnemyUnit*> DeathEvent;

    // The "Enemy" layer's index, naming it on first use (PREFERRED_LAYER unless that one is taken).
    static int EnemyLayer();

    void OnCreate() override;
    // Leaves the path registry, which must never hold a destroyed unit.
    void OnDestroy() override;

    void SetMaxHealth(float amount);
    float GetMaxHealth() const { return maxHealth; }
    float GetCurrentHealth() const { return currentHealth; }
    bool IsAlive() const { return currentHealth > 0; }
    // Still growing in: hits lower health silently and projectiles pass through.
    bool IsGrowingIn() const;

    // Ignored for a dead unit and for non-finite damage. A non-lethal hit during the grow-in only
    // lowers health; otherwise it raises DamageTakenEvent. Every counted hit plays Enemy_Hit. The
    // health it took (no more than was left) is recorded for `source` in the damage statistics.
    void TakeDamage(float damage, const DamageSource& source = {});

private:
    void OnPoolLeave(StandardPoolable* poolable);
    void OnPoolReturn(StandardPoolable* poolable);
    void EndGrowIn();

    engine::TweenHandle growTween;
};

}  // namespace game
