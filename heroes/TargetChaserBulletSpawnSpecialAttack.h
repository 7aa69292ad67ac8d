// Special attack that sends a chaser streak from the hero to every enemy on the paths.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class TargetChaserBulletSpawnSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("chaserBullet", chaserBullet);
    }
    const PoolRecipe* chaserBullet = nullptr;  // content: pool of a TargetChaserBullet

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
