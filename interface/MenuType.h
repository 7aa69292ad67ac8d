// The three screens of the menu scene, in the order their tabs are usually laid out.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class MenuType : int32_t {
    Store = 0,
    Fight = 1,
    Hero = 2,
};

// "Store", "Fight", "Hero"; an unnamed value reads as its number (for log lines).
std::string MenuTypeName(MenuType type);

}  // namespace game
