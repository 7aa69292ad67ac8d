// Button press feedback.
#include "interface/ButtonInteraction.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TweenShortcuts.h"
#include "interface/GlobalAudioManager.h"
#include "interface/HapticManager.h"

namespace game {

// Shrinks a rectangle while the button is held and scales it back on release, where the vibration
// and the sound also come. OnCreate fills the references that the two pointer handlers test again
// on each use, so a part that is not there is logged once and its share of the feedback skipped.
// Each handler kills the running tweens before it starts its own, so that a shrink and a return do
// not fight over the same scale.
void ButtonInteraction::OnCreate() {
    button = GetComponent<engine::Selectable>();
    if (!button) engine::Log::Error("ButtonInteraction on " + gameObject().name() + " has no button");
    engine::RectTransform* own = engine::GetRectTransform(gameObject());
    // Without a rectangle of its own the object has no parent rectangle to ask for, so target
    // stays empty even with affectsParent set.
    target = affectsParent && own ? own->parentRect() : own;
    if (!target) engine::Log::Error("ButtonInteraction on " + gameObject().name() + " has no rectangle to animate");
}

// With affectsParent the target belongs to another object and can outlive this component, so its
// tweens are ended here.
void ButtonInteraction::OnDestroy() { KillTweens(); }

bool ButtonInteraction::IsInteractable() const {
    const engine::Selectable* b = button.Get();
    return b && b->IsInteractable();
}

void ButtonInteraction::KillTweens() {
    downTween.Kill();
    upTween.Kill();
}

void ButtonInteraction::OnPointerDown(const engine::PointerEventData&) {
    if (!IsInteractable()) return;
    KillTweens();
    if (engine::RectTransform* t = target.Get())
        downTween = engine::TweenScale(*t, pressedScale, TWEEN_SECONDS).UseRealTime();
}

void ButtonInteraction::OnPointerUp(const engine::PointerEventData&) {
    KillTweens();
    if (engine::RectTransform* t = target.Get()) upTween = engine::TweenScale(*t, 1.0f, TWEEN_SECONDS).UseRealTime();
    if (!IsInteractable()) return;
    HapticManager::Trigger(haptic);
    GlobalAudioManager::PlayIfPresent(sound);
}

}  // namespace game
