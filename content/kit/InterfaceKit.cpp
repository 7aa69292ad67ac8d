// Interface building blocks for scene builders.
#include "content/kit/InterfaceKit.h"

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "interface/ButtonInteraction.h"
#include "interface/PopupHider.h"
#include "interface/PopupRenderOptimizer.h"
#include "interface/ToastMessagePopup.h"

namespace game::ui {

// Assembles interface objects in layers: rectangles come first, images and labels add one
// component to a rectangle, and buttons, popups, the toast and the loading screen are put together
// from those. Images and labels made here ignore touches until a builder turns that on for a piece
// that must catch them. The popup, toast and loading screen roots each carry a canvas group and a
// visibility controller set to start hidden, so building them puts nothing in front of the player.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& root = engine::CreateUiObject(scene, name);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return root;
}

engine::RectTransform& MakeRect(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                                glm::vec2 offset) {
    engine::GameObject& o = engine::CreateUiObject(name, &parent);
    engine::RectTransform& rect = *engine::GetRectTransform(o);
    rect.SetAnchors(anchor, anchor);
    // The pivot stays in the middle whatever the anchor is, so the offset leads from the anchor
    // point to the rectangle's centre. Anchor (0, 0), size (200, 100) and offset (100, 50) put its
    // lower left corner exactly on the parent's.
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

engine::RectTransform& MakeFill(engine::Transform& parent, const std::string& name) {
    engine::GameObject& o = engine::CreateUiObject(name, &parent);
    engine::RectTransform& rect = *engine::GetRectTransform(o);
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // means the same size as the parent, and the rectangle follows when the parent is resized.
    rect.SetAnchors(glm::vec2(0), glm::vec2(1));
    rect.SetSizeDelta(glm::vec2(0));
    rect.SetAnchoredPosition(glm::vec2(0));
    return rect;
}

engine::Image& MakeImage(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                         glm::vec4 color, const std::string& sprite, glm::vec2 offset) {
    engine::RectTransform& rect = MakeRect(parent, name, anchor, size, offset);
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.SetColor(color);
    // An empty name leaves the new image's sprite as it was.
    if (!sprite.empty()) image.SetSprite(sprite);
    // Off for every image made here, so that decoration does not swallow touches meant for a
    // control beneath it. MakeButton and MakePopupFrame turn it back on for their own backgrounds.
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& MakeLabel(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                        glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, engine::TextAnchor alignment,
                        glm::vec4 color, bool bold) {
    engine::RectTransform& rect = MakeRect(parent, name, anchor, size, offset);
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.SetBold(bold);
    label.SetRaycastTarget(false);
    return label;
}

engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& caption,
                           glm::vec2 anchor, glm::vec2 size, glm::vec4 color, glm::vec2 offset) {
    engine::Image& background = MakeImage(parent, name, anchor, size, color, "rounded", offset);
    // The background is what the player taps, so it must take touches again after MakeImage
    // switched them off. The caption keeps ignoring them, and a tap on its letters lands on the
    // background.
    background.SetRaycastTarget(true);
    auto& button = background.gameObject().AddComponent<engine::Button>();
    background.gameObject().AddComponent<ButtonInteraction>();
    // The font is 42% of the button's height, cut down to a whole number: a button 80 high gets
    // 33.6, so 33. The width plays no part, so a long caption needs a wide button.
    MakeLabel(background.transform(), name + "Caption", caption, static_cast<int>(size.y * 0.42f), glm::vec2(0.5f),
              size, glm::vec2(0), engine::TextAnchor::MiddleCenter, palette::TEXT, true);
    return button;
}

void AddPopupHider(engine::Button& button) {
    auto& hider = button.gameObject().AddComponent<PopupHider>();
    // The handler refers to the component just added to the button's own object. Call this once
    // per button, since a second call would add another hider and another subscription.
    button.onClick.Subscribe([&hider] { hider.OnClick(); }, &hider);
}

PopupFrame MakePopupFrame(engine::Transform& canvas, const std::string& name, const std::string& title,
                          glm::vec2 panelSize) {
    // The frame's pointers own nothing: they refer to objects in the scene and are good only as
    // long as those exist.
    PopupFrame frame;
    engine::RectTransform& root = MakeFill(canvas, name);
    frame.object = &root.gameObject();
    frame.object->AddComponent<engine::CanvasGroup>();
    frame.object->AddComponent<CanvasVisibilityController>().startHidden = true;
    // A canvas of its own, switched off while the popup is invisible: hidden popups cost no drawing.
    frame.object->AddComponent<engine::Canvas>();
    frame.object->AddComponent<PopupRenderOptimizer>();
    auto& shade = MakeFill(root, name + "Shade").gameObject().AddComponent<engine::Image>();
    shade.SetColor(palette::SHADE);  // takes the touches behind the popup
    // Opaque, so the screen behind never shows through the popup's text.
    engine::Image& panel =
        MakeImage(root, name + "Panel", glm::vec2(0.5f), panelSize, glm::vec4(glm::vec3(palette::PANEL), 1.0f), "rounded");
    // Taps between the panel's buttons stop at the panel instead of passing to what is behind it.
    panel.SetRaycastTarget(true);
    panel.gameObject().AddComponent<PopupAnimator>();
    frame.panel = &panel.transform();
    // The title is 40 units short of the panel on each side. It is 110 high and centred 80 below
    // the top edge, so it takes the strip from 25 to 135 units down, and popup content belongs
    // below that.
    frame.title = &MakeLabel(panel.transform(), name + "Title", title, 64, glm::vec2(0.5f, 1.0f),
                             glm::vec2(panelSize.x - 80, 110), glm::vec2(0, -80), engine::TextAnchor::MiddleCenter,
                             palette::ACCENT, true);
    return frame;
}

engine::GameObject& MakeToast(engine::Transform& canvas) {
    // Centred 260 below the canvas's top edge and 150 high, the toast covers 185 to 335 units
    // down.
    engine::RectTransform& root = MakeRect(canvas, "Toast", glm::vec2(0.5f, 1.0f), glm::vec2(900, 150),
                                           glm::vec2(0, -260));
    // Controls under the strip stay usable while a message is showing.
    root.gameObject().AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
    root.gameObject().AddComponent<CanvasVisibilityController>().startHidden = true;
    auto& strip = MakeFill(root, "ToastStrip").gameObject().AddComponent<engine::Image>();
    strip.SetColor(glm::vec4(0.08f, 0.09f, 0.14f, 0.92f));
    strip.SetSprite("rounded");
    strip.SetRaycastTarget(false);
    engine::Text& message = MakeLabel(root, "ToastMessage", "", 46, glm::vec2(0.5f), glm::vec2(860, 140));
    auto& toast = root.gameObject().AddComponent<ToastMessagePopup>();
    toast.messageLabel = &message;
    return root.gameObject();
}

engine::GameObject& MakeLoadingScreen(engine::Transform& canvas, engine::Image*& progressFill) {
    engine::RectTransform& root = MakeFill(canvas, "LoadingScreen");
    root.gameObject().AddComponent<engine::CanvasGroup>();
    auto& visibility = root.gameObject().AddComponent<CanvasVisibilityController>();
    visibility.startHidden = true;
    visibility.alpha.useUnscaledTime = true;  // it must fade while the game is paused
    auto& cover = MakeFill(root, "LoadingCover").gameObject().AddComponent<engine::Image>();
    cover.SetColor(glm::vec4(0.10f, 0.13f, 0.22f, 1.0f));
    MakeLabel(root, "LoadingTitle", "Gridkeep", 120, glm::vec2(0.5f, 0.6f), glm::vec2(900, 180), glm::vec2(0),
              engine::TextAnchor::MiddleCenter, palette::ACCENT, true);
    MakeLabel(root, "LoadingCaption", "Loading...", 48, glm::vec2(0.5f, 0.42f), glm::vec2(800, 80));
    MakeImage(root, "LoadingBarBack", glm::vec2(0.5f, 0.36f), glm::vec2(720, 44), palette::PANEL_LIGHT, "rounded");
    // Same centre as the bar's back but 20 narrower and 16 lower, which leaves a rim of 10 units
    // at the ends and 8 above and below. Change both sizes together to keep the rim even.
    engine::Image& fill = MakeImage(root, "LoadingBarFill", glm::vec2(0.5f, 0.36f), glm::vec2(700, 28),
                                    palette::ACCENT, "rounded");
    // A filled image draws only a share of itself, so progress is set through the fill amount from
    // 0 to 1 and the rectangle is never resized: 0.5 shows 350 of the 700 units. It starts at 0,
    // an empty bar.
    fill.SetType(engine::ImageType::Filled);
    fill.SetFillMethod(engine::FillMethod::Horizontal);
    fill.SetFillAmount(0);
    progressFill = &fill;
    return root.gameObject();
}

}  // namespace game::ui
