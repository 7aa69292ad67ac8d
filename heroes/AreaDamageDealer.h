// A pooled patch of ground that damages every enemy inside its circle a fixed number of times,
// then returns to its pool.
#pragma once

#include <vector>

#include "battle/DamageSource.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyPoolable;
class HeroStatSO;

class AreaDamageDealer : public StandardPoolable {
public:
    // Content settings.
    int damageCount = 1;       // number of pulses
    float damageRadius = 1;    // ground radius of each pulse
    float damageDelay = 0;     // seconds before the first pulse
    float damageGap = 0.5f;    // seconds between pulses
    float disposeDelay = 0.5f; // seconds after the last pulse before the return to the pool

    bool isMarkedToBeDestroyed = false;  // all pulses done
    int damageCounter = 0;
    float damage = 0;                    // per pulse, to each enemy in the circle
    double damageTimestamp = 0;          // game time of the next pulse
    double disposeTimestamp = 0;         // game time of the return to the pool
    const HeroStatSO* statSO = nullptr;  // its bulletColor colours the damage numbers
    DamageSource source;                 // the hero the pulses are recorded under

    // Starts the pulses from where the dealer stands. `heroStatSO` must outlive the dealer's use
    // (content records live for the whole run).
    void InitializeAreaDamageDealer(float damage, const HeroStatSO* heroStatSO, const DamageSource& source = {});

    void OnUpdate() override;

private:
    void Pulse();

    std::vector<EnemyPoolable*> hitBuffer;  // this pulse's enemies, copied out of the shared query buffer
};

}  // namespace game
