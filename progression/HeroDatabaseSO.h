// The list of every hero of the game, from which a battle's roster takes its available heroes.
#pragma once

#include <vector>

namespace game {

class HeroStatSO;

struct HeroDatabaseSO {
    // In roster order. The roster offers those whose card is unlocked, or all when none is.
    std::vector<HeroStatSO*> heroList;
};

}  // namespace game
