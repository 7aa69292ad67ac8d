// Special attack that drops a pulsing area damage dealer where the hero's target stands.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class AreaDamageSpawnSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("areaDamageDealer", areaDamageDealer);
    }
    const PoolRecipe* areaDamageDealer = nullptr;  // content: pool of an AreaDamageDealer

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
