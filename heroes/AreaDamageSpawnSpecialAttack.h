// Special attack that drops a pulsing area damage dealer where the hero's target stands.
#pragma once

#include "heroes/HeroSpecialAttack.h"

namespace game {

class AreaDamageSpawnSpecialAttack : public HeroSpecialAttack {
public:
    const PoolRecipe* areaDamageDealer = nullptr;  // content: pool of an AreaDamageDealer

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
