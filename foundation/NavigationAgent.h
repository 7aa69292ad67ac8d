// What the navigation helpers ask of an agent that walks towards a destination. The game steers
// nothing by navigation (enemies follow a fixed path), so nothing implements it yet.
#pragma once

#include <glm/vec3.hpp>

namespace game {

class NavigationAgent {
public:
    virtual ~NavigationAgent() = default;
    virtual glm::vec3 position() const = 0;
    virtual glm::vec3 destination() const = 0;
};

}  // namespace game
