// Press feedback of a button: a small shrink while held, a vibration and a sound on release.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/audio/Haptics.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "interface/ClipTag.h"

namespace game {

// On the button's object. The release gives its feedback wherever the finger is lifted.
class ButtonInteraction : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("button", button);
        w.RequiredFound("target", target);
    }
    static constexpr float TWEEN_SECONDS = 0.1f;

    // Content settings.
    bool affectsParent = false;  // animate the parent rectangle instead of its own
    float pressedScale = 0.95f;
    engine::HapticPreset haptic = engine::HapticPreset::MediumImpact;
    ClipTag sound = ClipTag::UI_Tap;

    engine::Ref<engine::Selectable> button;   // the selectable on the same object
    engine::Ref<engine::RectTransform> target;  // the rectangle animated
    engine::TweenHandle downTween;
    engine::TweenHandle upTween;

    void OnCreate() override;
    void OnDestroy() override;

    // Shrinks the target, if the button is interactable.
    void OnPointerDown(const engine::PointerEventData& data) override;
    // Always scales the target back (a button that became non-interactable while held must not
    // stay shrunk); the vibration and the sound only when the button is interactable.
    void OnPointerUp(const engine::PointerEventData& data) override;

private:
    bool IsInteractable() const;
    void KillTweens();
};

}  // namespace game
