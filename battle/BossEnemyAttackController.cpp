// Boss attacks on the castle.
#include "battle/BossEnemyAttackController.h"

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/PlayerCastle.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

void BossEnemyAttackController::OnCreate() {
    poolable = GetComponent<EnemyPoolable>();
    movementController = GetComponent<EnemyMovementController>();
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // A pooled boss is created once but used many times, so its attack state is reset by this
    // event and not here.
    if (EnemyPoolable* p = poolable.Get()) p->PoolLeaveEvent.Subscribe<&BossEnemyAttackController::OnPoolLeave>(this);
}

void BossEnemyAttackController::OnPhysicsStep() {
    const EnemyMovementController* movement = movementController.Get();
    if (movement && movement->movementStoppers > 0) return;
    const EnemyPoolable* p = poolable.Get();
    const EnemyUnit* unit = p ? p->unit.Get() : nullptr;
    const EnemyPathManager* path = EnemyPathManager::Instance();
    if (!unit || !unit->IsAlive() || !path || !path->IsPathCompleted(*p)) return;

    // The physics clock adds up steps, so "reached" allows for its rounding.
    const double now = engine::Time::time() + 1e-6;
    // The landing is handled before a new start, because starting an attack overwrites the landing
    // time. If both fall due in the same step, the old hit still counts.
    if (isAttacking && now >= attackLandTimestamp) {
        isAttacking = false;
        if (PlayerCastle* castle = PlayerCastle::Instance()) castle->TakeDamage();
    }
    // The timestamp is 0 for a fresh use, so the first attack starts at the first step at the
    // castle. With a cooldown of 2, an attack started at 10.0 lands at 10.5 and the next one
    // starts at 12.0.
    if (now < attackTimestamp) return;
    isAttacking = true;
    if (engine::Animator* a = animator.Get()) a->Play(attackID, 0, 0.0f);
    // Both times are taken from the clock without the rounding allowance, so the allowance does
    // not add up from attack to attack.
    attackTimestamp = engine::Time::time() + attackCooldown;
    attackLandTimestamp = engine::Time::time() + ATTACK_LAND_DELAY;
}

void BossEnemyAttackController::OnPoolLeave(StandardPoolable*) {
    // A previous use's pending hit or cooldown must not carry over to this one.
    isAttacking = false;
    // Zero lies in the past for the game clock, so the next use attacks without waiting out an old
    // cooldown.
    attackTimestamp = 0;
    attackLandTimestamp = 0;
}

}  // namespace game
