// The fading show/hide of an interface subtree (loading screen, popups): its canvas group's opacity
// follows a smoothed target, and the subtree takes touches only while fully shown.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/BaseBlendable.h"

namespace game {

class CanvasVisibilityController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("canvas", canvas);
    }
    CanvasVisibilityController();

    // Content settings, read at creation.
    bool startHidden = false;
    // The group whose opacity and touch blocking are driven; found among the children (inactive
    // ones included) at creation when content leaves it empty.
    engine::Ref<engine::CanvasGroup> canvas;
    // Current and target opacity. Starts at 0/0, smoothing 15, on game time; popups and the loading
    // screen set alpha.useUnscaledTime so they fade while the game is paused.
    BlendableFloat alpha;

    void Show();
    void Hide();
    // Shows when the current target is below 0.5, otherwise hides.
    void Toggle();

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void ApplyToGroup();
};

}  // namespace game
