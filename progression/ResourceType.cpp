// Currency names.
#include "progression/ResourceType.h"

namespace game {

// Named currencies return fixed text and any other value falls through to its decimal number, so 7
// gives "7".
std::string ResourceTypeName(ResourceType type) {
    switch (type) {
        case ResourceType::Gold:
            return "Gold";
        case ResourceType::Gem:
            return "Gem";
        case ResourceType::Energy:
            return "Energy";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace game
