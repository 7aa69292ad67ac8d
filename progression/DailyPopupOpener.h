// The menu button that opens the daily-reward popup, with the badge that wiggles while a reward
// is ready.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "interface/Notification.h"
#include "interface/PopupOpener.h"
#include "progression/DailyPopup.h"

namespace game {

class DailyPopupOpener : public PopupOpener<DailyPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override;

    // Found among the children (inactive ones included) when the component is created.
    engine::Ref<Notification> notification;

    // Binds the button's click and finds the badge.
    void OnCreate() override;
    // Follows the popup's DailyRewardCheckerEvent.
    void OnStart() override;

    void CheckNotification(bool state);
    // Whether the badge is shown: what a player sees on the button.
    bool HasBadge() const;
};

}  // namespace game
