// Ordinary enemy at the castle.
#include "battle/BaseEnemyAttackController.h"

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/PlayerCastle.h"
#include "engine/GameObject.h"

namespace game {

// Both components are looked up once here, so the physics step only has to resolve the references.
void BaseEnemyAttackController::OnCreate() {
    poolable = GetComponent<EnemyPoolable>();
    movementController = GetComponent<EnemyMovementController>();
}

void BaseEnemyAttackController::OnPhysicsStep() {
    const EnemyMovementController* movement = movementController.Get();
    // Tested before anything else: as long as one stopper is active, the enemy neither hits the
    // castle nor dies.
    if (movement && movement->movementStoppers > 0) return;
    EnemyPoolable* p = poolable.Get();
    EnemyUnit* unit = p ? p->unit.Get() : nullptr;
    const EnemyPathManager* path = EnemyPathManager::Instance();
    if (!unit || !unit->IsAlive() || !path || !path->IsPathCompleted(*p)) return;
    if (PlayerCastle* castle = PlayerCastle::Instance()) castle->TakeDamage();
    // Damage equal to the whole remaining health sends the enemy through the normal death path.
    // The IsAlive check above then keeps a dead enemy from hitting the castle again.
    unit->TakeDamage(unit->currentHealth);
}

}  // namespace game
