// The badge on the hero panel's tab: shown while any card can be levelled up.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "interface/Notification.h"

namespace game {

class HeroUpgradeChecker : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("notification", notification);
    }
    // Run-time: the badge among the children, found when created.
    engine::Ref<Notification> notification;

    void OnCreate() override;
    // Follows the panel's CardUpgradeCheckerEvent (the panel lives in the same scene).
    void OnStart() override;

    void CheckNotification(bool state);
    // Whether the badge is up.
    [[nodiscard]] bool IsShown() const;
};

}  // namespace game
