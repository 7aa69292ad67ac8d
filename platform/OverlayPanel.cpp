// The stand-ins' panel building blocks.
#include "platform/OverlayPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInputDispatcher.h"

namespace platform::overlay {

// Builds the objects that full-screen panels are made of. A caller first makes the root, whose
// canvas, touch dispatcher and backdrop cover the game, then hangs rectangles under its transform
// and puts labels on them. The objects belong to the scene, and the returned references serve only
// for further set-up.
engine::GameObject& CreateRoot(const char* name, int sortingOrder, const glm::vec4& backdropColor) {
    engine::GameObject& root = engine::CreateUiObject(name);
    engine::DontDestroyOnLoad(root);
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    // Touches reach the panel even in a scene without a dispatcher of its own; with one, the
    // engine still delivers each touch once.
    root.AddComponent<engine::UiInputDispatcher>();

    engine::GameObject& backdrop = engine::CreateUiObject("Backdrop", &root.transform());
    engine::GetRectTransform(backdrop)->Stretch();
    backdrop.AddComponent<engine::Image>().SetColor(backdropColor);
    return root;
}

engine::GameObject& CreateRect(engine::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                               glm::vec2 offset) {
    engine::GameObject& object = engine::CreateUiObject(name, &parent);
    engine::RectTransform& rect = *engine::GetRectTransform(object);
    // With both anchors on one point the parent's size adds nothing, so the size delta is the
    // rectangle's actual size.
    rect.SetAnchors(anchor, anchor);
    // The middle pivot makes the offset move the rectangle's centre.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return object;
}

engine::Text& AddLabel(engine::GameObject& object, const std::string& text, int fontSize, const glm::vec4& color,
                       bool bold) {
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(color);
    label.SetBold(bold);
    // Otherwise a caption lying over a button could take the touch meant for it.
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace platform::overlay
