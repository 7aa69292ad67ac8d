// Currency counters.
#include "content/CurrencyCounter.h"

#include <string>

#include "content/ContentDatabase.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

using engine::RectTransform;

const glm::vec4 WHITE{1.0f};
const glm::vec4 PANEL{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 PLUS_GREEN{0.55f, 1.0f, 0.45f, 1.0f};

// Anchor and pivot are the same point, so `position` is the offset from that point of the parent
// to the same point of the new rect. With anchor {0, 0.5} and position {8, 0}, the icon's left
// edge sits 8 units inside the counter's left edge, centred vertically. Because both anchors
// coincide, the size delta is the full size, not a margin.
RectTransform& Rect(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
    RectTransform& rect = *engine::GetRectTransform(engine::CreateUiObject(name, parent));
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::Text& Label(RectTransform& rect, int fontSize, engine::TextAnchor alignment, const glm::vec4& color = WHITE) {
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(alignment);
    text.SetColor(color);
    text.SetBold(true);
    text.SetRaycastTarget(false);
    return text;
}

engine::Image& Picture(RectTransform& rect, const std::string& sprite, const glm::vec4& color) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

ResourceController& BuildCurrencyCounter(engine::Transform& row, const CurrencySettings& currency) {
    const std::string name = currency.name + "Counter";
    RectTransform& counter = Rect(name, &row, {0.0f, 1.0f}, glm::vec2(0.0f), {300.0f, 110.0f});
    Picture(counter, "", PANEL);
    RectTransform& icon = Rect("Icon", &counter, {0.0f, 0.5f}, {8.0f, 0.0f}, {94.0f, 94.0f});
    Picture(icon, currency.icon, WHITE);
    // Flying copies of the icon show the amount they carry here.
    RectTransform& amount = *engine::GetRectTransform(engine::CreateUiObject("Amount", &icon));
    amount.Stretch();
    Label(amount, 34, engine::TextAnchor::MiddleCenter).SetText("");
    // The icon covers x 8 to 102, so starting at 116 leaves a gap of 14, and a width of 180 ends
    // at 296, just inside the panel's 300.
    RectTransform& count = Rect("Count", &counter, {0.0f, 0.5f}, {116.0f, 0.0f}, {180.0f, 80.0f});
    engine::Text& countText = Label(count, 52, engine::TextAnchor::MiddleLeft);
    // Anchored by its bottom-left corner, 46 units below the counter's bottom edge. Being 50 high,
    // it overlaps the panel by 4 units and otherwise hangs beneath it.
    RectTransform& plus = Rect("Plus", &counter, {0.0f, 0.0f}, {116.0f, -46.0f}, {180.0f, 50.0f});
    engine::Text& plusText = Label(plus, 36, engine::TextAnchor::MiddleLeft, PLUS_GREEN);
    // Hidden through alpha, not by deactivating the object, so the controller receives a live text
    // to show.
    plusText.SetAlpha(0.0f);

    auto& controller = counter.gameObject().AddComponent<ResourceController>();
    // The fields are filled after AddComponent returns, so the controller's constructor cannot
    // rely on them.
    controller.resourceType = currency.type;
    controller.startingCount = currency.startingCount;
    controller.resourceIcon = &icon;
    controller.resourceCountText = &countText;
    controller.addedResourceCountText = &plusText;
    return controller;
}

}  // namespace game
