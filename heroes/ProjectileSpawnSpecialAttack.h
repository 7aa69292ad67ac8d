// Special attack that fires a bouncing bullet at the enemy nearest to the hero.
#pragma once

#include "engine/Wiring.h"
#include "heroes/HeroSpecialAttack.h"

namespace game {

class ProjectileSpawnSpecialAttack : public HeroSpecialAttack {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        HeroSpecialAttack::DeclareWiring(w);
        w.Required("projectileRecipe", projectileRecipe);
    }
    // Content settings.
    int projectileBounce = 0;                     // further enemies the bullet bounces on to
    float projectileSpeed = 10;                   // world units per second
    const PoolRecipe* projectileRecipe = nullptr; // pool of a HeroBullet

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
