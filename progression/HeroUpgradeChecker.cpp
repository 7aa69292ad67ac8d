// The hero panel's upgrade badge.
#include "progression/HeroUpgradeChecker.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/HeroPanelManager.h"

namespace game {

// Passes the hero panel's upgrade state on to a notification badge. The badge is looked up among
// the children at creation, and OnStart subscribes to the panel, whose events then reach
// NotificationAnim through CheckNotification.
void HeroUpgradeChecker::OnCreate() { notification = gameObject().GetComponentInChildren<Notification>(true); }

void HeroUpgradeChecker::OnStart() {
    if (HeroPanelManager* panel = HeroPanelManager::Instance())
        panel->CardUpgradeCheckerEvent.Subscribe<&HeroUpgradeChecker::CheckNotification>(this);
    else
        engine::Log::Error("HeroUpgradeChecker | " + gameObject().name() + " found no hero panel; the badge stays off");
}

void HeroUpgradeChecker::CheckNotification(bool state) {
    if (Notification* badge = notification.Get()) badge->NotificationAnim(state);
}

bool HeroUpgradeChecker::IsShown() const {
    const Notification* badge = notification.Get();
    // A missing badge or alert object counts as not shown.
    const engine::Transform* alert = badge ? badge->alert.Get() : nullptr;
    return alert && alert->gameObject().activeSelf();
}

}  // namespace game
