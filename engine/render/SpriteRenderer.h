// A flat picture in the world: a named sprite (looked up in the texture registry by the drawer),
// tinted, flipped and ordered.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    // Empty draws nothing.
    std::string sprite;
    // Multiplies the sprite; alpha fades it.
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    // World units, centred on the object, in its local xy plane.
    glm::vec2 size{1.0f, 1.0f};

    Bounds localBounds() const override { return {glm::vec3(0.0f), glm::vec3(size * 0.5f, 0.0f)}; }

protected:
    const char* defaultShaderName() const override { return "Sprite"; }
};

}  // namespace engine
