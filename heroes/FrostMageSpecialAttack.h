// Special attack that freezes the hero's target in place for a while; it deals no damage.
#pragma once

#include "heroes/HeroSpecialAttack.h"

namespace game {

class FrostMageSpecialAttack : public HeroSpecialAttack {
public:
    // Content settings.
    float freezeDuration = 2;              // seconds the target is held (before its kind's multiplier)
    const PoolRecipe* iceRecipe = nullptr; // pool of a FreezeStatusGiver

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
