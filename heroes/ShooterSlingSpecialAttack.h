// Special attack that slings a stone from the hero at its target.
#pragma once

#include "heroes/HeroSpecialAttack.h"

namespace game {

class ShooterSlingSpecialAttack : public HeroSpecialAttack {
public:
    const PoolRecipe* slingRecipe = nullptr;  // content: pool of a HeroMissile

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
