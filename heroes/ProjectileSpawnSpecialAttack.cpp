// Bouncing bullet at the nearest enemy.
#include "heroes/ProjectileSpawnSpecialAttack.h"

#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "foundation/PoolingManager.h"
#include "heroes/HeroBullet.h"

namespace game {

void ProjectileSpawnSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(projectileRecipe);
}

void ProjectileSpawnSpecialAttack::PerformSpecialAttack() {
    EnemyPathManager* path = EnemyPathManager::Instance();
    PoolingManager* pools = PoolingManager::Instance();
    if (!path || !pools) return;
    const glm::vec3 position = transform().position();
    // Chosen at the moment of release by distance from the hero alone; the hero's own targeting
    // rule plays no part.
    EnemyPoolable* nearest = path->GetClosestEnemy(position, -1.0f);  // negative: no range limit
    EnemyUnit* unit = nearest ? nearest->unit.Get() : nullptr;
    // Leaving before the request means no bullet is taken from the pool without a unit to give
    // InitializeBullet.
    if (!unit) return;
    if (HeroBullet* bullet = pools->Request<HeroBullet>(projectileRecipe, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)))
        bullet->InitializeBullet(unit, damage, projectileSpeed, GetBulletColor(), projectileBounce, GetDamageSource());
}

}  // namespace game
