// Damage to every enemy.
#include "heroes/AreaDamageSpecialAttack.h"

#include "battle/DamageCounterManager.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "foundation/PoolingManager.h"

namespace game {

void AreaDamageSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(damageFX);
}

void AreaDamageSpecialAttack::PerformSpecialAttack() {
    const glm::vec4 color = GetBulletColor();
    DamageCounterManager* counter = DamageCounterManager::Instance();
    PoolingManager* pools = PoolingManager::Instance();
    const DamageSource source = GetDamageSource();
    for (EnemyPoolable* enemy : SnapshotAllEnemies()) {
        EnemyUnit* unit = enemy->unit.Get();
        const EnemyMovementController* movement = enemy->movement.Get();
        // An earlier hit of this volley may have ended the wave and with it its last enemies.
        if (!unit || !unit->IsAlive() || !movement) continue;
        const glm::vec3 at = movement->lastPos;
        unit->TakeDamage(damage, source);
        if (counter) counter->Show(damage, at, color, 1.0f);
        if (pools) pools->Request<StandardPoolable>(damageFX, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

}  // namespace game
