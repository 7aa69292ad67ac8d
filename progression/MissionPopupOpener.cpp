// The missions button.
#include "progression/MissionPopupOpener.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Finds the badge when the button is created and subscribes to the popup's event at start, so each
// later raise switches the badge animation on or off. Without a popup in the scene nothing is
// subscribed.
void MissionPopupOpener::OnCreate() {
    PopupOpener<MissionPopup>::OnCreate();
    notification = gameObject().GetComponentInChildren<Notification>(true);
    if (!notification) engine::Log::Error("MissionPopupOpener | " + gameObject().name() + " has no Notification badge");
}

void MissionPopupOpener::OnStart() {
    if (MissionPopup* popup = MissionPopup::Instance())
        popup->MissionComplatedEvent.Subscribe<&MissionPopupOpener::CheckNotification>(this);
}

void MissionPopupOpener::CheckNotification(bool state) {
    if (Notification* badge = notification.Get()) badge->NotificationAnim(state);
}

bool MissionPopupOpener::IsBadgeShown() const {
    const Notification* badge = notification.Get();
    // A missing badge or alert object counts as not shown.
    const engine::Transform* alert = badge ? badge->alert.Get() : nullptr;
    return alert && alert->gameObject().activeSelf();
}

}  // namespace game
