// Building blocks of the stand-ins' full-screen panels in front of the game (the test advertisement,
// the consent layer): a root that survives scene loads and takes every touch, centred rectangles
// and labels.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace platform::overlay {

// A root object in the scene that survives loads: a canvas at `sortingOrder` with a touch
// dispatcher of its own, and a full-screen backdrop that is a touch target, so nothing under it reacts.
engine::GameObject& CreateRoot(const char* name, int sortingOrder, const glm::vec4& backdropColor);
// A rectangle centred at `anchor` of its parent, moved by `offset` (canvas units).
engine::GameObject& CreateRect(engine::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                               glm::vec2 offset = glm::vec2(0.0f));
// A centred label on `object` that takes no touches.
engine::Text& AddLabel(engine::GameObject& object, const std::string& text, int fontSize, const glm::vec4& color,
                       bool bold);

}  // namespace platform::overlay
