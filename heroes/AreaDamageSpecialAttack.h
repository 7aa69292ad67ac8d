// Special attack that hits every enemy on the paths at once, with an effect on each.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class AreaDamageSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("damageFX", damageFX);
    }
    const PoolRecipe* damageFX = nullptr;  // content: pool of the effect shown on each enemy hit

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
