// How a world-pinned label (WorldLabel) looks; content reads it from the data files.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct WorldLabelLook {
    int fontSize = 36;
    glm::vec4 color{1.0f};
    glm::vec4 backing{0.0f, 0.0f, 0.0f, 0.6f};  // alpha 0: no backing
    glm::vec2 size{360.0f, 60.0f};              // of the backing, canvas units
    glm::vec3 worldOffset{0.0f};                // from the object's position, world units
    glm::vec2 screenOffset{0.0f};               // then on screen, canvas units (+y up)
};

}  // namespace game
