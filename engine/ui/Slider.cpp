// Slider value, visuals and dragging.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps a value within its limits, mirrors it in the anchors of the fill and handle, and sets it
// from the finger's position. Value and limit changes go through Set, which clamps, stores,
// updates the visuals and then raises the event. Presses and drags become a fraction of the area's
// length and reach Set through SetNormalizedValue.
int Slider::axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
    if (std::isnan(v)) v = minValue_;
    // The limits may be given in reverse order, but std::clamp requires the lower one first.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Update even when the value is unchanged: raising the maximum from 10 to 20 with value 5
    // moves the handle from 0.5 to 0.25.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fill_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handle_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fill_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Reversed directions grow from the far edge: at n = 0.3 the fill spans 0.7 to 1, and the
        // handle's anchors meet at 0.7.
        if (reversed()) lo[a] = 1.0f - n;
        else hi[a] = n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handle_.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    // The finger is measured against the area the handle (or the fill) moves in.
    RectTransform* area = nullptr;
    if (RectTransform* h = handle_.Get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fill_.Get()) area = f->parentRect();
    if (!area) area = rectTransform();
    if (!area) return;
    glm::vec2 local;
    if (!area->ScreenPointToLocalPoint(data.position, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float extent = a == 0 ? r.width : r.height;
    if (extent <= 0) return;
    // With r.x = -100, width 200 and local x = 50, n is 150 / 200 = 0.75, or 0.25 when reversed.
    // Fingers beyond the ends are held at 0 or 1.
    float n = std::clamp((local[a] - (a == 0 ? r.x : r.y)) / extent, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // The base counts the press even when interaction is off, which keeps it paired with the later
    // release.
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data);
}

}  // namespace engine
