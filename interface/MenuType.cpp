// Menu screen names.
#include "interface/MenuType.h"

namespace game {

// Gives fixed text for the named values and falls out of the switch for others, so a value of 7
// reads as "7".
std::string MenuTypeName(MenuType type) {
    switch (type) {
        case MenuType::Store:
            return "Store";
        case MenuType::Fight:
            return "Fight";
        case MenuType::Hero:
            return "Hero";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace game
