// What the path manager records of one living enemy: how far it has walked and where that put it.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct EnemyPathInfo {
    // Distance walked along the path since spawning; keeps growing while the enemy stands at the end.
    float totalTraveledDistance = 0;
    glm::vec3 lastPos{0.0f};
};

}  // namespace game
