// Area damage dealer drop.
#include "heroes/AreaDamageSpawnSpecialAttack.h"

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "foundation/PoolingManager.h"
#include "heroes/AreaDamageDealer.h"
#include "heroes/HeroAttackController.h"

namespace game {

// Adds the dealer's pool at start; each attack then requests one dealer at the target's last
// position and hands it the damage, a stat record and the damage source.
void AreaDamageSpawnSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(areaDamageDealer);
}

void AreaDamageSpawnSpecialAttack::PerformSpecialAttack() {
    const EnemyPoolable* target = GetTargetEnemy();
    const EnemyMovementController* movement = target ? target->movement.Get() : nullptr;
    PoolingManager* pools = PoolingManager::Instance();
    if (!movement || !pools) return;
    AreaDamageDealer* dealer =
        pools->Request<AreaDamageDealer>(areaDamageDealer, movement->lastPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    HeroAttackController* controller = attackController.Get();
    // The controller's statSO is preferred over the attack's own; AreaDamageDealer::Pulse takes
    // the colour of its damage numbers from it.
    if (dealer) dealer->InitializeAreaDamageDealer(damage, controller ? controller->statSO : statSO, GetDamageSource());
}

}  // namespace game
