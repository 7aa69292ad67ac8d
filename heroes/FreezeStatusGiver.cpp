// Freeze status on one enemy.
#include "heroes/FreezeStatusGiver.h"

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

void FreezeStatusGiver::InitializeFreeze(EnemyPoolable* target, float freezeDuration) {
    // Lets go of an enemy still held from an earlier call, so that its stop is undone before the
    // reference is overwritten.
    ReleaseEnemy();
    EnemyUnit* unit = target ? target->unit.Get() : nullptr;
    EnemyMovementController* movement = target ? target->movement.Get() : nullptr;
    // Checked before anything is stopped or subscribed, so Dispose has nothing to undo.
    if (!unit || !unit->IsAlive() || !movement) {
        Dispose();
        return;
    }
    float duration = freezeDuration;
    // With a freezeDuration of 2 and a boss multiplier of 0.5, a boss is held for 1 second; other
    // kinds keep the full 2.
    if (unit->type == EnemyType::Boss) duration *= bossFreezeDurationMultiplier;
    else if (unit->type == EnemyType::Elite) duration *= eliteFreezeDurationMultiplier;

    enemy = target;
    freezeEndTimestamp = engine::Time::time() + duration;
    // It stays where the enemy stood; the enemy cannot walk away from it.
    transform().SetPosition(movement->lastPos);
    movement->SetMovementState(false);
    movement->SetAnimationSpeed(0);
    unit->DeathEvent.Subscribe<&FreezeStatusGiver::OnEnemyDeath>(this);
}

void FreezeStatusGiver::OnUpdate() {
    if (engine::Time::time() >= freezeEndTimestamp) RemoveFreezeStatus();
}

void FreezeStatusGiver::OnEnemyDeath(EnemyUnit*) { RemoveFreezeStatus(); }

void FreezeStatusGiver::RemoveFreezeStatus() {
    ReleaseEnemy();
    Dispose();
}

void FreezeStatusGiver::OnDisable() { ReleaseEnemy(); }

// The reference is cleared before the rest, which makes a second call harmless: when OnDisable
// follows RemoveFreezeStatus, it finds no enemy and does not undo the stop twice. Unit and
// movement are checked separately, so one that is gone does not keep the other from being
// released.
bool FreezeStatusGiver::ReleaseEnemy() {
    EnemyPoolable* held = enemy.Get();
    enemy.Reset();
    if (!held) return false;
    if (EnemyUnit* unit = held->unit.Get()) unit->DeathEvent.Unsubscribe<&FreezeStatusGiver::OnEnemyDeath>(this);
    if (EnemyMovementController* movement = held->movement.Get()) {
        movement->SetMovementState(true);
        movement->SetAnimationSpeed(1);
    }
    return true;
}

}  // namespace game
