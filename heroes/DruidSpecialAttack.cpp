// Tangle on every enemy.
#include "heroes/DruidSpecialAttack.h"

#include "foundation/PoolingManager.h"
#include "heroes/FreezeStatusGiver.h"

namespace game {

void DruidSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(tangleRecipe);
}

// Requests one giver per enemy, since each holds a single enemy. A failed request skips only that
// enemy, and InitializeFreeze sends back a giver whose enemy is already dead.
void DruidSpecialAttack::PerformSpecialAttack() {
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) return;
    for (EnemyPoolable* enemy : SnapshotAllEnemies())
        if (FreezeStatusGiver* tangle = pools->Request<FreezeStatusGiver>(tangleRecipe))
            tangle->InitializeFreeze(enemy, tangleDuration);
}

}  // namespace game
