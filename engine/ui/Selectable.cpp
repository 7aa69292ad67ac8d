// Selectable state and tint.
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Tracks how many fingers hold a widget and derives its state and tint from that count, its own
// flag and the canvas groups above. Pointer events only change the count; state and tint are
// computed when asked for. The target graphic points back through tintSource_, which is released
// when the target changes or the widget is destroyed.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    const RectTransform* rect = rectTransform();
    return !rect || CanvasGroup::EffectAt(*rect).interactable;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    const RectTransform* rect = rectTransform();
    return rect ? rect->graphic() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Release the old graphic only while it still names this widget, since another selectable may
    // have claimed it since.
    if (Graphic* old = target_.Get(); old && old->tintSource_ == this) old->tintSource_.Reset();
    target_ = graphic;
    if (graphic) graphic->tintSource_ = this;
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return isPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

glm::vec4 Selectable::StateTint(bool groupsInteractable) const {
    if (transition_ != SelectableTransition::ColorTint) return glm::vec4(1.0f);
    glm::vec4 c = colors_.normalColor;
    // Disabled outranks pressed, as in currentState.
    if (!interactable_ || !groupsInteractable) c = colors_.disabledColor;
    else if (isPressed()) c = colors_.pressedColor;
    return c * colors_.colorMultiplier;
}

void Selectable::OnPointerDown(const PointerEventData&) { ++pressCount_; }

void Selectable::OnPointerUp(const PointerEventData&) {
    // OnDisable zeroes the count while fingers may still be down, so their later releases must not
    // take it below zero.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::OnDisable() {
    UiBehaviour::OnDisable();
    pressCount_ = 0;
}

void Selectable::OnDestroy() {
    UiBehaviour::OnDestroy();
    if (Graphic* g = target_.Get(); g && g->tintSource_ == this) g->tintSource_.Reset();
}

void Selectable::AttachToRect(RectTransform& rect, bool attach) { TakeSlot(rect.selectable_, this, attach, "selectable"); }

}  // namespace engine
