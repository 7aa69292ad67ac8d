// Canvas scaling and placement of the root rectangle.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Works out how many screen pixels one canvas unit covers and fits the root rectangle to the
// screen with that scale. The setters only store a value and mark the layout dirty; the new scale
// takes effect when PlaceRoot next runs. PlaceRoot caches it in scaleFactor_, which the
// screen-to-canvas conversions divide by, so they reflect the last placement rather than the
// latest settings. Attaching to a rectangle also registers the canvas with the UiSystem, and
// detaching unregisters it.
float Canvas::ComputeScaleFactor(CanvasScaleMode mode, glm::vec2 screen, glm::vec2 reference, float match,
                                 float constantScale) {
    // Falling back to 1 for a zero or negative scale keeps the divisions by the result valid.
    if (mode == CanvasScaleMode::ConstantPixelSize) return constantScale > 0 ? constantScale : 1.0f;
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    // Blending in log space makes a screen twice as wide and half as high come out at scale 1.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // For a 2160 × 1920 screen and a 1080 × 1920 reference the logs are 1 and 0: match 0 gives
    // scale 2, match 1 gives 1, and match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

void Canvas::SetScaleMode(CanvasScaleMode mode) {
    scaleMode_ = mode;
    layoutDirty_ = true;
}
void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    referenceResolution_ = resolution;
    layoutDirty_ = true;
}
void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    layoutDirty_ = true;
}
void Canvas::SetConstantScaleFactor(float scale) {
    constantScale_ = scale;
    layoutDirty_ = true;
}

bool Canvas::isRootCanvas() const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    // The search starts at the parent, so the canvas does not find itself, and it does not ask
    // whether a canvas found above is enabled.
    for (const RectTransform* r = rect->parentRect(); r; r = r->parentRect())
        if (r->canvas()) return false;
    return true;
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 screen) const { return screen / scaleFactor_; }

Rect Canvas::ScreenToCanvasRect(const Rect& screen) const {
    const float s = scaleFactor_;
    return Rect{screen.x / s, screen.y / s, screen.width / s, screen.height / s};
}

Rect Canvas::SafeAreaInCanvas() const { return ScreenToCanvasRect(Screen::safeArea()); }

void Canvas::SafeAreaAnchors(glm::vec2& anchorMin, glm::vec2& anchorMax) {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Both outputs get the full-screen anchors first, so the early return still leaves them set.
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    if (w <= 0 || h <= 0) return;
    const Rect safe = Screen::safeArea();
    anchorMin = glm::clamp(glm::vec2(safe.x / w, safe.y / h), 0.0f, 1.0f);
    // On a screen 2000 high, a safe area starting at y 100 with height 1800 gives vertical anchors
    // 0.05 and 0.95.
    anchorMax = glm::clamp(glm::vec2((safe.x + safe.width) / w, (safe.y + safe.height) / h), 0.0f, 1.0f);
}

void Canvas::ForceUpdateCanvases() { Engine::Current().GetSystem<UiSystem>().UpdateCanvases(); }

void Canvas::OnEnable() {
    UiBehaviour::OnEnable();
    layoutDirty_ = true;
}

void Canvas::AttachToRect(RectTransform& rect, bool attach) {
    TakeSlot(rect.canvas_, this, attach, "Canvas");
    UiSystem& system = Engine::Current().GetSystem<UiSystem>();
    if (attach) {
        // Every attach draws a fresh number, and it is in place before Register receives the
        // canvas.
        sequence_ = system.NextCanvasSequence();
        system.Register(*this);
        layoutDirty_ = true;
    } else {
        system.Unregister(*this);
    }
}

void Canvas::PlaceRoot() {
    RectTransform* rect = rectTransform();
    if (!rect || !isRootCanvas()) return;
    const glm::ivec2 screen(Screen::width(), Screen::height());
    const float scale = ComputeScaleFactor(scaleMode_, glm::vec2(screen), referenceResolution_, match_, constantScale_);
    rect->SyncFromTransform();
    const glm::vec2 size = glm::vec2(screen) / scale;
    const glm::vec2 center = glm::vec2(screen) * 0.5f;
    const glm::vec3 scale3(scale, scale, 1.0f);
    // Stored ahead of the early return, so the conversions get the current scale even when the
    // rectangle needs no change.
    scaleFactor_ = scale;
    // Exact comparison works because unchanged inputs repeat the same arithmetic. Returning here
    // keeps an already fitted canvas from being marked dirty on every call.
    if (rect->anchorMin_ == glm::vec2(0.0f) && rect->anchorMax_ == glm::vec2(0.0f) && rect->pivot_ == glm::vec2(0.5f) &&
        rect->sizeDelta_ == size && rect->anchoredPosition_ == center && rect->localScale() == scale3)
        return;
    {
        LayoutPassScope scope;
        rect->anchorMin_ = rect->anchorMax_ = glm::vec2(0.0f);
        rect->pivot_ = glm::vec2(0.5f);
        rect->sizeDelta_ = size;
        rect->anchoredPosition_ = center;
        rect->ApplyPlacement();
        // The children are placed after the root has its new size and anchors; only direct
        // children are visited here.
        for (RectTransform* child : rect->rectChildren()) child->ApplyPlacement();
        rect->SetLocalScale(scale3);
    }
    layoutDirty_ = true;
}

}  // namespace engine
