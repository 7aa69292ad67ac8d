// Special attack that sends a chaser streak from the hero to every enemy on the paths.
#pragma once

#include "heroes/HeroSpecialAttack.h"

namespace game {

class TargetChaserBulletSpawnSpecialAttack : public HeroSpecialAttack {
public:
    const PoolRecipe* chaserBullet = nullptr;  // content: pool of a TargetChaserBullet

    void OnStart() override;

protected:
    void PerformSpecialAttack() override;
};

}  // namespace game
