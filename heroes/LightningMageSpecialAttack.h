// Special attack that releases a chain of lightning from the hero.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class LightningMageSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("zapRecipe", zapRecipe);
    }
    const PoolRecipe* zapRecipe = nullptr;  // content: pool of a LightningZap

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
