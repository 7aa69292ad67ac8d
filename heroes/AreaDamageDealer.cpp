// Area damage dealer.
#include "heroes/AreaDamageDealer.h"

#include "battle/DamageCounterManager.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/Time.h"
#include "heroes/HeroStatSO.h"

namespace game {

void AreaDamageDealer::InitializeAreaDamageDealer(float newDamage, const HeroStatSO* heroStatSO,
                                                  const DamageSource& newSource) {
    isMarkedToBeDestroyed = false;
    damageCounter = 0;
    damage = newDamage;
    statSO = heroStatSO;
    source = newSource;
    damageTimestamp = engine::Time::time() + damageDelay;
}

void AreaDamageDealer::OnUpdate() {
    const double now = engine::Time::time();
    if (isMarkedToBeDestroyed) {
        if (now > disposeTimestamp) Dispose();
        return;
    }
    if (now < damageTimestamp) return;
    Pulse();
    ++damageCounter;
    // The next pulse is one gap after this frame: a pulse made late by a long frame is not caught
    // up by two pulses in quick succession.
    damageTimestamp = now + damageGap;
    if (damageCounter >= damageCount) {
        isMarkedToBeDestroyed = true;
        disposeTimestamp = now + disposeDelay;
    }
}

void AreaDamageDealer::Pulse() {
    EnemyPathManager* path = EnemyPathManager::Instance();
    if (!path) return;
    // A lethal hit runs death handlers that may query the registry again: walk a copy.
    const auto inRange = path->GetClosestEnemiesInRange(transform().position(), damageRadius, false);
    // Sized once for the fullest registry, so a pulse never allocates while the dealer is reused.
    hitBuffer.reserve(static_cast<size_t>(EnemyPathManager::MAX_BUFFER_SIZE));
    hitBuffer.assign(inRange.begin(), inRange.end());
    const glm::vec4 color = statSO ? statSO->bulletColor : glm::vec4(1.0f);
    DamageCounterManager* counter = DamageCounterManager::Instance();
    for (EnemyPoolable* enemy : hitBuffer) {
        EnemyUnit* unit = enemy->unit.Get();
        EnemyMovementController* movement = enemy->movement.Get();
        if (!unit || !unit->IsAlive() || !movement) continue;
        const glm::vec3 at = movement->lastPos;
        unit->TakeDamage(damage, source);
        if (counter) counter->Show(damage, at, color, 1.0f);
    }
}

}  // namespace game
