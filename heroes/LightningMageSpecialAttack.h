// Special attack that releases a chain of lightning from the hero.
#pragma once

#include "heroes/HeroSpecialAttack.h"

namespace game {

class LightningMageSpecialAttack : public HeroSpecialAttack {
public:
    const PoolRecipe* zapRecipe = nullptr;  // content: pool of a LightningZap

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
