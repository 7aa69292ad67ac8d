// Who dealt a hit: the hero's slot in the damage statistics, and its type and merge level when it
// fired. Carried by value with every projectile and hit, so attribution never allocates.
#pragma once

#include <cstdint>

namespace game {

class HeroStatSO;

struct DamageSource {
    static constexpr int16_t NO_HERO = -1;

    const HeroStatSO* heroType = nullptr;  // none: not a hero's hit (an enemy at the castle, a test turret)
    int16_t heroSlot = NO_HERO;            // row of DamageStatistics, or NO_HERO
    uint16_t generation = 0;               // tells a reused row from the hero that held it before
    int8_t mergeLevel = 0;

    bool IsHero() const { return heroType != nullptr; }
};

}  // namespace game
