// Panel pop animation.
#include "interface/PopupAnimator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TweenShortcuts.h"
#include "interface/ComfortSettings.h"

namespace game {

// Finds the popup among its parents and ties its shown and hidden events to the panel's vertical
// scale. Both handlers go through Animate, which owns the single tween handle, so a new pop
// replaces a running one. Without a popup nothing is subscribed and this class never scales the
// panel.
void PopupAnimator::OnCreate() {
    rectTransform = engine::GetRectTransform(gameObject());
    IBasePopup* popup = IBasePopup::FindInParents(gameObject());
    if (!popup) {
        engine::Log::Error("PopupAnimator on " + gameObject().name() + " found no popup above it");
        return;
    }
    popup_ = PopupRef(popup);
    popup->PopupShownEvent.Subscribe<&PopupAnimator::OnPopupShown>(this);
    popup->PopupHiddenEvent.Subscribe<&PopupAnimator::OnPopupHidden>(this);
}

void PopupAnimator::OnDestroy() { tween_.Kill(); }

void PopupAnimator::OnPopupShown() { Animate(SHOWN_START_SCALE, 1.0f, engine::Ease::OutBack, OVERSHOOT); }

void PopupAnimator::OnPopupHidden() { Animate(1.0f, HIDDEN_SCALE, engine::Ease::InCubic, engine::DEFAULT_OVERSHOOT); }

void PopupAnimator::Animate(float from, float to, engine::Ease ease, float overshoot) {
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // A show during the pop-out (or the reverse) takes over from it.
    tween_.Kill();
    // Only y is overwritten; x and z keep their values. The jump to `from` is immediate: a hide
    // arriving while y is still 0.4 first snaps the panel to 1, then shrinks it to 0.25.
    glm::vec3 scale = rect->localScale();
    scale.y = from;
    rect->SetLocalScale(scale);
    const bool reduced = ComfortSettings::GetReducedMotion();
    if (reduced && ease == engine::Ease::OutBack) ease = engine::Ease::OutCubic;
    tween_ = engine::TweenScaleY(*rect, to, reduced ? REDUCED_MOTION_DURATION : DURATION)
                 .SetEase(ease, overshoot)
                 .UseRealTime();
}

}  // namespace game
