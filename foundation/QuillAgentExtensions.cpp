// Navigation agent arrival.
#include "foundation/QuillAgentExtensions.h"

#include <glm/geometric.hpp>

namespace game {

// Compares squared lengths, so a distance of 2 is passed as 4; exactly 4 does not count yet.
bool QuillAgentExtensions::IsAtDestination(const NavigationAgent& agent, float sqrMinimumDistance) {
    const glm::vec3 offset = agent.destination() - agent.position();
    return glm::dot(offset, offset) < sqrMinimumDistance;
}

}  // namespace game
