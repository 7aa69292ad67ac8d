// The pop-in and pop-out of a popup's panel: its vertical scale, on real time.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/RectTransform.h"
#include "interface/IBasePopup.h"

namespace game {

// On the popup's panel, below the popup's object.
class PopupAnimator : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("rectTransform", rectTransform);
    }
    static constexpr float DURATION = 0.25f;
    // With reduced motion: a short pop without the overshoot.
    static constexpr float REDUCED_MOTION_DURATION = 0.1f;
    static constexpr float SHOWN_START_SCALE = 0.01f;
    static constexpr float HIDDEN_SCALE = 0.25f;  // kept while hidden; the next show starts from 0.01
    static constexpr float OVERSHOOT = 1.5f;

    engine::Ref<engine::RectTransform> rectTransform;  // the panel, taken at creation

    void OnCreate() override;
    void OnDestroy() override;

    void OnPopupShown();
    void OnPopupHidden();

private:
    void Animate(float from, float to, engine::Ease ease, float overshoot);

    PopupRef popup_;
    engine::TweenHandle tween_;
};

}  // namespace game
