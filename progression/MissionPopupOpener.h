// The menu's missions button: a tap opens the missions popup; its badge wiggles while a mission
// stage waits to be claimed.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "interface/Notification.h"
#include "interface/PopupOpener.h"
#include "progression/MissionPopup.h"

namespace game {

class MissionPopupOpener : public PopupOpener<MissionPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        PopupOpener<MissionPopup>::DeclareWiring(w);
        w.RequiredFound("notification", notification);
    }
    // The badge among the button's children, found when created.
    engine::Ref<Notification> notification;

    void OnCreate() override;
    // Follows the popup's MissionComplatedEvent from here on.
    void OnStart() override;
    void CheckNotification(bool state);
    // Whether the badge is up (the bot reads it).
    bool IsBadgeShown() const;
};

}  // namespace game
