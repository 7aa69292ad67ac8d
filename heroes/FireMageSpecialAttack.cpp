// Meteor on the target.
#include "heroes/FireMageSpecialAttack.h"

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "foundation/PoolingManager.h"
#include "heroes/HeroMissile.h"

namespace game {

// Drops a pooled meteor on the hero's target: the pool is registered at start, and each attack
// requests a missile from it and launches it with the hero's damage and colour.
void FireMageSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(meteorRecipe);
}

void FireMageSpecialAttack::PerformSpecialAttack() {
    EnemyPoolable* target = GetTargetEnemy();
    const EnemyMovementController* movement = target ? target->movement.Get() : nullptr;
    PoolingManager* pools = PoolingManager::Instance();
    if (movement && pools) {
        // With the default offset, a target last at (2, 0, 5) gets its meteor at (2, 10, 5).
        if (HeroMissile* meteor = pools->Request<HeroMissile>(meteorRecipe, movement->lastPos + meteorSpawnOffset,
                                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
            meteor->InitializeMissile(damage, target, GetBulletColor(), GetDamageSource());
    }
    if (engine::ParticleEffect* fx = fireFX.Get()) fx->Play(true);
}

}  // namespace game
