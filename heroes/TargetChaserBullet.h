// The pooled streak of the chaser special attack: rides on one enemy and damages it once after a
// delay, unless the enemy dies first.
#pragma once

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/ParticleEffect.h"
#include "battle/DamageSource.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyPoolable;
class EnemyUnit;

// Lives for the main duration of `bulletFX`; content keeps `damageDelay` shorter than that, or the
// chaser returns before it strikes.
class TargetChaserBullet : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("bulletFX", bulletFX);
    }
    // Content settings.
    float damageDelay = 0.5f;
    engine::Ref<engine::ParticleEffect> bulletFX;

    float damage = 0;
    float damageTimer = 0;  // seconds left until the damage; 0 or less once dealt
    float disposeTimestamp = 0;
    glm::vec4 damageColor{1.0f};
    DamageSource source;  // the hero the hit is recorded under
    engine::Ref<EnemyUnit> targetEnemy;

    void OnCreate() override;
    void OnUpdate() override;

    // Attaches to `target` (becomes its child); the streak starts at `originPos`, the attacker.
    void SetTarget(EnemyPoolable* target, const glm::vec3& originPos, float damage, const glm::vec4& damageColor,
                   const DamageSource& source = {});

    // The target's DeathEvent: back to the pool at once, without damage.
    void OnTargetDeath(EnemyUnit* unit);
    // Its own PoolReturnEvent: lets go of the target's DeathEvent.
    void OnPoolReturn(StandardPoolable* poolable);
};

}  // namespace game
