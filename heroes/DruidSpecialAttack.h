// Special attack that tangles every enemy on the paths in place for a while; it deals no damage.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class DruidSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("tangleRecipe", tangleRecipe);
    }
    // Content settings.
    float tangleDuration = 2;                 // seconds each enemy is held (before its kind's multiplier)
    const PoolRecipe* tangleRecipe = nullptr; // pool of a FreezeStatusGiver

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
