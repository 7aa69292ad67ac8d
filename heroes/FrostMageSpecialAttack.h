// Special attack that freezes the hero's target in place for a while; it deals no damage.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class FrostMageSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("iceRecipe", iceRecipe);
    }
    // Content settings.
    float freezeDuration = 2;              // seconds the target is held (before its kind's multiplier)
    const PoolRecipe* iceRecipe = nullptr; // pool of a FreezeStatusGiver

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
