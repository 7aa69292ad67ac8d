// A pooled freeze (ice, tangling roots) that holds one enemy in place for a while, then returns
// to its pool.
#pragma once

#include "engine/Object.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyPoolable;
class EnemyUnit;

// Each freeze is one counted stop of the enemy's movement, so overlapping freezes each keep their
// full duration: the enemy walks again when the last one ends.
class FreezeStatusGiver : public StandardPoolable {
public:
    // Content settings: duration multipliers for the stronger kinds of enemy.
    float eliteFreezeDurationMultiplier = 1;
    float bossFreezeDurationMultiplier = 1;

    double freezeEndTimestamp = 0;    // game time of the release
    engine::Ref<EnemyPoolable> enemy; // held while the freeze lasts

    // Moves to where the enemy stands and stops it. An enemy that is missing or already dead is
    // not frozen and the freeze returns to its pool at once.
    void InitializeFreeze(EnemyPoolable* target, float freezeDuration);
    // Lets the enemy walk again and returns to the pool.
    void RemoveFreezeStatus();
    void OnEnemyDeath(EnemyUnit* unit);

    void OnUpdate() override;
    // A freeze taken away by other means (its object deactivated or destroyed) still releases
    // its stop, so no enemy stays frozen for good.
    void OnDisable() override;

private:
    // Undoes the stop and the subscription; true when an enemy was held.
    bool ReleaseEnemy();
};

}  // namespace game
