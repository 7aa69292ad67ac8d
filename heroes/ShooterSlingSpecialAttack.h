// Special attack that slings a stone from the hero at its target.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class ShooterSlingSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("slingRecipe", slingRecipe);
    }
    const PoolRecipe* slingRecipe = nullptr;  // content: pool of a HeroMissile

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
