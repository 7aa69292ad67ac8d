// A small scene for the SDL backend's tests: a camera over a ground, three coloured models, a
// sprite, a label and a half-filled bar, with the screen positions the tests look at.
#pragma once

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/Screen.h"

namespace gk::test {

struct SdlTestScene {
    // Screen pixels (origin bottom-left) of what the checks look at, filled in by Measure.
    glm::vec2 redBox{0.0f};
    glm::vec2 blueSphere{0.0f};
    glm::vec2 yellowFigure{0.0f};
    glm::vec2 heartSprite{0.0f};
    engine::Rect label;
    engine::Rect bar;  // the whole bar; its left half is filled

    static constexpr glm::vec3 RED{0.9f, 0.2f, 0.2f};
    static constexpr glm::vec3 BLUE{0.2f, 0.4f, 0.95f};
    static constexpr glm::vec3 YELLOW{0.98f, 0.85f, 0.2f};
    static constexpr glm::vec3 BAR{0.3f, 0.9f, 0.35f};

    void Build(engine::Scene& scene);
    // After the build, once the screen has its size.
    void Measure(engine::Scene& scene);
};

}  // namespace gk::test
