// Fading visibility of an interface subtree.
#include "foundation/CanvasVisibilityController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

namespace {
// Within 0.01 of the target the opacity is set equal to it, so a fade ends at exactly 0 or 1:
// 0.992 on the way to 1 becomes 1.
constexpr float SNAP_DISTANCE = 0.01f;
// A fading screen lets touches through; only a fully shown one blocks them.
constexpr float BLOCKING_ALPHA = 0.99f;
}  // namespace

CanvasVisibilityController::CanvasVisibilityController() {
    alpha.currentValue = 0;
    alpha.targetValue = 0;
    alpha.smoothing = 15;
    alpha.useUnscaledTime = false;
}

void CanvasVisibilityController::OnCreate() {
    if (!canvas) canvas = gameObject().GetComponentInChildren<engine::CanvasGroup>(true);
    if (!canvas) engine::Log::Warning("CanvasVisibilityController on '" + gameObject().name() + "' has no CanvasGroup below it");
    const float start = startHidden ? 0.0f : 1.0f;
    // Current and target start equal, so the subtree appears in its initial state without a fade.
    alpha.currentValue = start;
    alpha.targetValue = start;
    // Applied at once, or the group would keep the content's opacity until the first late update.
    ApplyToGroup();
}

void CanvasVisibilityController::Show() { alpha.targetValue = 1; }

void CanvasVisibilityController::Hide() { alpha.targetValue = 0; }

// Decided by the target, not the current opacity, so toggling in mid-fade turns the fade round.
void CanvasVisibilityController::Toggle() { alpha.targetValue = alpha.targetValue < 0.5f ? 1.0f : 0.0f; }

void CanvasVisibilityController::OnLateUpdate() {
    alpha.Blend(1);
    // Must come before ApplyToGroup, which passes the snapped value on in the same frame.
    if (std::abs(alpha.currentValue - alpha.targetValue) < SNAP_DISTANCE) alpha.currentValue = alpha.targetValue;
    ApplyToGroup();
}

void CanvasVisibilityController::ApplyToGroup() {
    engine::CanvasGroup* group = canvas.Get();
    if (!group) return;
    group->SetAlpha(alpha.currentValue);
    group->SetBlocksRaycasts(alpha.currentValue > BLOCKING_ALPHA);
}

}  // namespace game
