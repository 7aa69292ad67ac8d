// Builders for a battle-style heads-up display: rectangles pinned at an anchor (pivot there too),
// rectangles covering their parent, bold labels and pictures. Sizes are canvas units of the
// 1080×1920 reference.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace game::hud {

inline constexpr glm::vec4 WHITE{1.0f};

// A rectangle of `size` whose anchor and pivot are both `anchor`, moved by `position`.
engine::RectTransform& UiRect(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size);
// A rectangle covering its parent.
engine::RectTransform& StretchedRect(const std::string& name, engine::Transform* parent);
// A bold label that never takes touches.
engine::Text& Label(engine::RectTransform& rect, int fontSize, engine::TextAnchor alignment,
                    const glm::vec4& color = WHITE);
engine::Image& Picture(engine::RectTransform& rect, const std::string& sprite, const glm::vec4& color,
                       bool takesTouches = false);

}  // namespace game::hud
