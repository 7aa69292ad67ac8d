// The kinds of enemy: ordinary ones, elites (faster with the wave's multiplier) and bosses (stay at
// the castle and attack it).
#pragma once

#include <cstdint>

namespace game {

enum class EnemyType : int32_t {
    Base = 0,
    Elite = 1,
    Boss = 2,
};

}  // namespace game
