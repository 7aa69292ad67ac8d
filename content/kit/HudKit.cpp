// Heads-up display builders.
#include "content/kit/HudKit.h"

#include "engine/GameObject.h"

namespace game::hud {

// Creates the objects of a heads-up display in two steps: one pair of functions makes a rectangle
// under a parent, the other pair adds a text or an image to a rectangle the caller already has.
// The returned references let the caller go on adjusting the new component.
engine::RectTransform& UiRect(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size) {
    engine::RectTransform& rect = *engine::GetRectTransform(engine::CreateUiObject(name, parent));
    rect.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, the position is the gap between matching points: anchor (1, 1)
    // with position (-20, -20) leaves 20 units to the parent's top and right edges.
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::RectTransform& StretchedRect(const std::string& name, engine::Transform* parent) {
    engine::RectTransform& rect = *engine::GetRectTransform(engine::CreateUiObject(name, parent));
    rect.Stretch();
    return rect;
}

engine::Text& Label(engine::RectTransform& rect, int fontSize, engine::TextAnchor alignment, const glm::vec4& color) {
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetColor(color);
    text.SetBold(true);
    // Touches pass through the text to whatever lies under it.
    text.SetRaycastTarget(false);
    return text;
}

engine::Image& Picture(engine::RectTransform& rect, const std::string& sprite, const glm::vec4& color,
                       bool takesTouches) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(takesTouches);
    return image;
}

}  // namespace game::hud
