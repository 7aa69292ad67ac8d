// World-pinned label.
#include "interface/WorldLabel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/CameraManager.h"

namespace game {

void WorldLabel::Build() {
    WorldLabelLayer* layer = WorldLabelLayer::Instance();
    if (!layer) {
        engine::Log::Error("WorldLabel | The scene has no WorldLabelLayer to show \"" + caption + "\"");
        return;
    }
    engine::GameObject& object = engine::CreateUiObject(gameObject().name() + "Label", &layer->transform());
    engine::RectTransform& rect = *engine::GetRectTransform(object);
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetSizeDelta(look.size);
    if (look.backing.a > 0.0f) {
        auto& back = object.AddComponent<engine::Image>();
        back.SetColor(look.backing);
        back.SetRaycastTarget(false);
        // The text goes on a child: one object draws one graphic.
        engine::GameObject& inner = engine::CreateUiObject("Text", &object.transform());
        engine::GetRectTransform(inner)->Stretch();
        text = &inner.AddComponent<engine::Text>();
    } else {
        text = &object.AddComponent<engine::Text>();
    }
    engine::Text& t = *text;
    t.SetFontSize(look.fontSize);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    t.SetColor(look.color);
    t.SetBold(true);
    t.SetRaycastTarget(false);
    t.SetText(caption);
    label = &rect;
    // The layer's size is laid out at the end of a frame; a label made before its first layout
    // would be placed for a 100-unit square in its first frame.
    engine::Canvas::ForceUpdateCanvases();
}

void WorldLabel::OnEnable() {
    if (!label) Build();
    if (engine::RectTransform* rect = label.Get()) {
        rect->gameObject().SetActive(true);
        Place();
    }
}

void WorldLabel::OnDisable() {
    if (engine::RectTransform* rect = label.Get()) rect->gameObject().SetActive(false);
}

void WorldLabel::OnDestroy() {
    if (engine::RectTransform* rect = label.Get()) engine::Destroy(&rect->gameObject());
}

void WorldLabel::OnLateUpdate() { Place(); }

void WorldLabel::SetCaption(const std::string& value) {
    caption = value;
    if (engine::Text* t = text.Get()) t->SetText(caption);
}

bool WorldLabel::IsShown() const {
    const engine::RectTransform* rect = label.Get();
    return rect && rect->gameObject().activeInHierarchy() && IsActiveAndEnabled();
}

void WorldLabel::Place() {
    engine::RectTransform* rect = label.Get();
    if (!rect) return;
    engine::Camera* camera = CameraManager::GetMainCamera();
    const auto* parent = dynamic_cast<const engine::RectTransform*>(rect->parent());
    if (!camera || !parent) return;
    const glm::vec3 viewport = camera->WorldToViewportPoint(transform().position() + look.worldOffset);
    // A point behind the camera would mirror onto the screen.
    const bool visible = viewport.z > 0.0f;
    if (rect->gameObject().activeSelf() != visible) rect->gameObject().SetActive(visible);
    if (!visible) return;
    // Kept whole on screen: an object near the edge (the eraser in its corner) keeps its caption readable.
    const glm::vec2 half = rect->size() * 0.5f;
    const glm::vec2 at = glm::vec2(viewport) * parent->size() + look.screenOffset;
    rect->SetAnchoredPosition(glm::clamp(at, half, glm::max(parent->size() - half, half)));
}

}  // namespace game
