// The daily-reward popup's menu button.
#include "progression/DailyPopupOpener.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Ties the menu button's badge to the daily popup: creation finds the badge, the start subscribes
// to the popup's event, and each event passes its state to the badge. Without a popup in the scene
// nothing is subscribed.
void DailyPopupOpener::OnCreate() {
    PopupOpener::OnCreate();
    notification = gameObject().GetComponentInChildren<Notification>(true);
    if (!notification) engine::Log::Error("DailyPopupOpener on " + gameObject().name() + " has no badge");
}

void DailyPopupOpener::OnStart() {
    if (DailyPopup* popup = DailyPopup::Instance())
        popup->DailyRewardCheckerEvent.Subscribe<&DailyPopupOpener::CheckNotification>(this);
}

void DailyPopupOpener::CheckNotification(bool state) {
    if (Notification* badge = notification.Get()) badge->NotificationAnim(state);
}

// Reads the alert object's own active flag, whatever its parents' state; a missing badge or alert
// counts as not shown.
bool DailyPopupOpener::HasBadge() const {
    const Notification* badge = notification.Get();
    const engine::Transform* alert = badge ? badge->alert.Get() : nullptr;
    return alert && alert->gameObject().activeSelf();
}

void DailyPopupOpener::DeclareWiring(engine::Wiring& w) const {
    PopupOpener<DailyPopup>::DeclareWiring(w);
    w.RequiredFound("notification", notification);
}

}  // namespace game
