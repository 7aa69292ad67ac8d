// Canvas group effects.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Combines fading and input gating along a chain of nested groups, in two directions that follow
// the same rules. Apply folds one group into a value carried down the tree, while EffectAt starts
// at a rectangle and climbs. SetAlpha turns NaN into 0, since clamping would let it through and
// spoil every product below.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroup::Effect CanvasGroup::Apply(const Effect& inherited) const {
    if (!IsActiveAndEnabled()) return inherited;
    if (ignoreParentGroups_) return Effect{alpha_, interactable_, blocksRaycasts_};
    return Effect{inherited.alpha * alpha_, inherited.interactable && interactable_,
                  inherited.blocksRaycasts && blocksRaycasts_};
}

CanvasGroup::Effect CanvasGroup::EffectAt(const RectTransform& rect) {
    // Walking up, each group multiplies in until one ignores the groups above it.
    Effect e;
    for (const RectTransform* r = &rect; r; r = r->parentRect()) {
        const CanvasGroup* g = r->canvasGroup();
        if (!g || !g->IsActiveAndEnabled()) continue;
        e.alpha *= g->alpha_;
        e.interactable = e.interactable && g->interactable_;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
        // The test comes after this group's own values are folded in: alpha 0.5 here under a
        // parent of 0.5 yields 0.5, not 0.25.
        if (g->ignoreParentGroups_) break;
    }
    return e;
}

void CanvasGroup::AttachToRect(RectTransform& rect, bool attach) { TakeSlot(rect.canvasGroup_, this, attach, "CanvasGroup"); }

}  // namespace engine
