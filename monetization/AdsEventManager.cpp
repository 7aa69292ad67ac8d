// AdsEventManager: the confirmed-result listener.
#include "monetization/AdsEventManager.h"

#include "engine/Log.h"
#include "monetization/AdsManager.h"

namespace game {

// Hooks this component to the confirmed results of an AdsManager at creation, unless it is a
// stray.
void AdsEventManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    AdsManager* ads = GetComponent<AdsManager>();
    // The manager on the same object comes first; the held instance is the fallback.
    if (!ads) ads = AdsManager::Instance();
    if (!ads) {
        engine::Log::Warning("AdsEventManager: no AdsManager on " + gameObject().name() + ", nothing to listen to");
        return;
    }
    ads->AdResultConfirmedEvent.Subscribe<&AdsEventManager::OnAdResultConfirmed>(this);
    // Stays false for a stray or without a manager.
    subscribed_ = true;
}

void AdsEventManager::OnAdResultConfirmed(const AdRequest& /*request*/, AdResult /*result*/) {}

}  // namespace game
