// Freeze on the hero's target.
#include "heroes/FrostMageSpecialAttack.h"

#include "foundation/PoolingManager.h"
#include "heroes/FreezeStatusGiver.h"

namespace game {

void FrostMageSpecialAttack::OnStart() {
    HeroSpecialAttack::OnStart();
    TryAddPool(iceRecipe);
}

void FrostMageSpecialAttack::PerformSpecialAttack() {
    EnemyPoolable* target = GetTargetEnemy();
    PoolingManager* pools = PoolingManager::Instance();
    // The target is checked before the request, so no giver is taken from the pool without an
    // enemy to hold.
    if (!target || !pools) return;
    if (FreezeStatusGiver* ice = pools->Request<FreezeStatusGiver>(iceRecipe)) ice->InitializeFreeze(target, freezeDuration);
}

}  // namespace game
