// The game's currencies. A value's name is part of its preference key, so names and numbers are fixed.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class ResourceType : int32_t {
    Gold = 0,    // battle gold: summoning heroes
    Gem = 1,     // revives, cell unlocks, energy, offers
    Energy = 2,  // paid to start a level
};

// "Gold", "Gem", "Energy"; an unnamed value reads as its number.
std::string ResourceTypeName(ResourceType type);

}  // namespace game
