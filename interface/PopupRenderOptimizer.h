// Switches a popup's canvas off while the popup is invisible, so hidden popups cost no drawing.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// On a popup's canvas; the canvas group is on the same object.
class PopupRenderOptimizer : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("canvas", canvas);
        w.RequiredFound("canvasGroup", canvasGroup);
    }
    static constexpr float VISIBLE_ALPHA = 0.01f;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool culled = false;  // drawing is off

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace game
