// Attention badges.
#include "interface/Notification.h"

#include "engine/GameObject.h"
#include "engine/TweenShortcuts.h"

namespace game {

// Shows a badge through its object's active flag and wiggles it with one looping tween. The tween
// handle doubles as the running state, which is what lets NotificationAnim be called repeatedly
// with the same value.
void Notification::OnCreate() { SetBadgeVisible(false); }

void Notification::OnDestroy() {
    tween.Kill(false);
    tween = {};
}

void Notification::SetBadgeVisible(bool visible) {
    if (engine::Transform* badge = alert.Get()) badge->gameObject().SetActive(visible);
}

void Notification::NotificationAnim(bool state) {
    if (!state) {
        tween.Kill(true);
        // An emptied handle, so the next true starts a new wiggle.
        tween = {};
        SetBadgeVisible(false);
        return;
    }
    if (tween.IsActive()) return;
    engine::Transform* badge = alert.Get();
    // The handle stays inactive without a badge, so a later call with true tries again.
    if (!badge) return;
    SetBadgeVisible(true);
    // With -1 loops the tween does not end by itself; a call with false or OnDestroy ends it.
    tween = engine::PunchRotation(*badge, glm::vec3(0, 0, WIGGLE_DEGREES), WIGGLE_SECONDS, WIGGLE_VIBRATO,
                                  WIGGLE_ELASTICITY)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::Linear);
}

}  // namespace game
