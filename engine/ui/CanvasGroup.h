// Fades and gates a whole interface subtree: alpha, touch blocking and interactability.
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

// Each value combines with the groups above (alpha multiplies, the flags must all be on) up to
// and including the first group with ignoreParentGroups. A disabled group has no effect.
//   blocksRaycasts false: no graphic in the subtree takes touches; they fall through to what is behind.
//   interactable false: buttons, toggles and sliders in the subtree still take touches but do
//   not react (they draw in their disabled colour).
// Alpha does not gate touches by itself; the game turns blocksRaycasts off for faded panels.
class CanvasGroup : public UiBehaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The values in effect at `rect` from every group on it and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const RectTransform& rect);
    // Folds this group into the effect inherited from above (used by tree walks going down).
    Effect Apply(const Effect& inherited) const;

protected:
    void AttachToRect(RectTransform& rect, bool attach) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
