// Lightning chain release.
#include "heroes/LightningMageSpecialAttack.h"

#include "foundation/PoolingManager.h"
#include "heroes/LightningZap.h"

namespace game {

void LightningMageSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(zapRecipe);
}

void LightningMageSpecialAttack::PerformSpecialAttack() {
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) return;
    // The zap picks its own enemies around the position it is placed at, so no target is passed.
    // If the pool yields no zap, this release does nothing.
    if (LightningZap* zap = pools->Request<LightningZap>(zapRecipe, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
        zap->InitializeZap(damage, GetBulletColor(), GetDamageSource());
}

}  // namespace game
