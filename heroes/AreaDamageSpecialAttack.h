// Special attack that hits every enemy on the paths at once, with an effect on each.
#pragma once

#include "heroes/HeroSpecialAttack.h"

namespace game {

class AreaDamageSpecialAttack : public HeroSpecialAttack {
public:
    const PoolRecipe* damageFX = nullptr;  // content: pool of the effect shown on each enemy hit

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
