// Sling stone at the target.
#include "heroes/ShooterSlingSpecialAttack.h"

#include "foundation/PoolingManager.h"
#include "heroes/HeroMissile.h"

namespace game {

void ShooterSlingSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(slingRecipe);
}

void ShooterSlingSpecialAttack::PerformSpecialAttack() {
    EnemyPoolable* target = GetTargetEnemy();
    PoolingManager* pools = PoolingManager::Instance();
    // Both are checked before the request, so no stone leaves the pool without a target for
    // InitializeMissile. With no target the release does nothing.
    if (!target || !pools) return;
    if (HeroMissile* stone = pools->Request<HeroMissile>(slingRecipe, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
        stone->InitializeMissile(damage, target, GetBulletColor(), GetDamageSource());
}

}  // namespace game
