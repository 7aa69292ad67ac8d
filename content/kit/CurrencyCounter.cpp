// Currency counters.
#include "content/kit/CurrencyCounter.h"

#include <string>

#include "content/database/ContentDatabase.h"
#include "content/kit/HudKit.h"
#include "engine/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {

using engine::RectTransform;
using hud::Label;
using hud::Picture;
using hud::WHITE;

// Builds a scene's currency display in two steps: the row first, then one counter per call under
// it. The row carries the ResourceManager and a horizontal layout that places the counters, so
// their own position offsets stay zero. A counter's pictures and labels are made first, then
// handed to its ResourceController, which is what the caller gets back to work with.
const glm::vec4 PANEL{0.0f, 0.0f, 0.0f, 0.45f};
const glm::vec4 PLUS_GREEN{0.55f, 1.0f, 0.45f, 1.0f};
// A dark edge keeps the green gain readable on the green meadow and the pale sceneries.
const glm::vec4 PLUS_OUTLINE{0.05f, 0.12f, 0.05f, 0.9f};
constexpr float PLUS_OUTLINE_WIDTH = 4.0f;

}  // namespace

engine::Transform& BuildCurrencyRow(engine::Transform& safeArea) {
    RectTransform& row = *engine::GetRectTransform(engine::CreateUiObject("ResourceManager", &safeArea));
    row.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    row.SetPivot({0.5f, 1.0f});
    row.SetAnchoredPosition({0.0f, -24.0f});
    // The anchors span the parent's whole width, so a width delta of 0 means full width; 110 is
    // the real height.
    row.SetSizeDelta({0.0f, 110.0f});
    row.gameObject().AddComponent<ResourceManager>();
    auto& layout = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    layout.SetSpacing(24.0f);
    layout.SetPadding({32, 32, 0, 0});
    layout.SetChildAlignment(engine::TextAnchor::MiddleLeft);
    return row;
}

ResourceController& BuildCurrencyCounter(engine::Transform& row, const CurrencySettings& currency) {
    // A currency named "Gold" gives the object "GoldCounter".
    const std::string name = currency.name + "Counter";
    RectTransform& counter = hud::UiRect(name, &row, {0.0f, 1.0f}, glm::vec2(0.0f), {300.0f, 110.0f});
    Picture(counter, "", PANEL);
    RectTransform& icon = hud::UiRect("Icon", &counter, {0.0f, 0.5f}, {8.0f, 0.0f}, {94.0f, 94.0f});
    Picture(icon, currency.icon, WHITE);
    // Flying copies of the icon show the amount they carry here.
    RectTransform& amount = hud::StretchedRect("Amount", &icon);
    // Empty on the resting icon, so no number covers it.
    Label(amount, 34, engine::TextAnchor::MiddleCenter).SetText("");
    RectTransform& count = hud::UiRect("Count", &counter, {0.0f, 0.5f}, {116.0f, 0.0f}, {180.0f, 80.0f});
    engine::Text& countText = Label(count, 52, engine::TextAnchor::MiddleLeft);
    // The plus label is as large as the balance, so a gain reads at a glance on any scenery.
    RectTransform& plus = hud::UiRect("Plus", &counter, {0.0f, 0.0f}, {116.0f, -62.0f}, {220.0f, 72.0f});
    engine::Text& plusText = Label(plus, 52, engine::TextAnchor::MiddleLeft, PLUS_GREEN);
    plusText.SetOutline(PLUS_OUTLINE, PLUS_OUTLINE_WIDTH);
    // Starts invisible but stays an active object, so the controller can show a gain by raising
    // the alpha alone.
    plusText.SetAlpha(0.0f);

    auto& controller = counter.gameObject().AddComponent<ResourceController>();
    // These fields are filled after AddComponent returns, so the component's constructor can't
    // rely on them.
    controller.resourceType = currency.type;
    controller.startingCount = currency.startingCount;
    controller.resourceIcon = &icon;
    controller.resourceCountText = &countText;
    controller.addedResourceCountText = &plusText;
    return controller;
}

}  // namespace game
