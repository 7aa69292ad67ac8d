// Chasers on every enemy.
#include "heroes/TargetChaserBulletSpawnSpecialAttack.h"

#include "foundation/PoolingManager.h"
#include "heroes/TargetChaserBullet.h"

namespace game {

// Registers the chaser pool at start, then on each attack requests one pooled chaser per enemy and
// gives them all the same origin, colour and damage source, read once before the loop.
void TargetChaserBulletSpawnSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(chaserBullet);
}

void TargetChaserBulletSpawnSpecialAttack::PerformSpecialAttack() {
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) return;
    const glm::vec3 origin = transform().position();
    const glm::vec4 color = GetBulletColor();
    const DamageSource source = GetDamageSource();
    // An enemy gets no chaser when the pool's request returns null.
    for (EnemyPoolable* enemy : SnapshotAllEnemies())
        if (TargetChaserBullet* chaser = pools->Request<TargetChaserBullet>(chaserBullet))
            chaser->SetTarget(enemy, origin, damage, color, source);
}

}  // namespace game
