// Canvas culling of invisible popups.
#include "interface/PopupRenderOptimizer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Compares the canvas group's alpha with a threshold at each update and switches the canvas only
// when the outcome changes. The culled flag remembers the last switch, so a steady alpha makes no
// SetEnabled call.
void PopupRenderOptimizer::OnCreate() {
    canvas = GetComponent<engine::Canvas>();
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvas || !canvasGroup)
        engine::Log::Error("PopupRenderOptimizer on " + gameObject().name() + " needs a canvas and a canvas group");
}

void PopupRenderOptimizer::OnUpdate() {
    engine::Canvas* c = canvas.Get();
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!c || !group) return;
    const float alpha = group->alpha();
    // Both comparisons are strict, so an alpha equal to the threshold keeps the current state.
    if (!culled && alpha < VISIBLE_ALPHA) {
        culled = true;
        c->SetEnabled(false);
    } else if (culled && alpha > VISIBLE_ALPHA) {
        culled = false;
        c->SetEnabled(true);
    }
}

}  // namespace game
