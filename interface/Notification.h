// The attention badge on a button: shown with an endless wiggle while its condition holds.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"

namespace game {

class Notification : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("alert", alert);
    }
    static constexpr float WIGGLE_DEGREES = 15.0f;  // about the viewing axis
    static constexpr float WIGGLE_SECONDS = 0.4f;
    static constexpr int WIGGLE_VIBRATO = 6;
    static constexpr float WIGGLE_ELASTICITY = 1.0f;

    engine::Ref<engine::Transform> alert;  // content: the badge image
    engine::TweenHandle tween;              // the running wiggle, if any

    // Hides the badge.
    void OnCreate() override;
    // Stops the wiggle without completing it.
    void OnDestroy() override;

    // true: shows the badge and starts the wiggle, unless it is already running (owners call this
    // whenever the condition may have changed). false: completes the wiggle, so the badge comes to
    // rest, and hides the badge.
    void NotificationAnim(bool state);

private:
    void SetBadgeVisible(bool visible);
};

}  // namespace game
