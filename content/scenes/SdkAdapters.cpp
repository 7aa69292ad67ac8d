// The SDK adapters of this build. Every adapter of the game is added here, in the order in which
// they register (the order of their handlers in each fan-out list).
#include "content/scenes/SdkAdapters.h"

#include <string>

#include "content/database/ContentDatabase.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "platform/TestMediationService.h"
#include "sdk/BeaconAppController.h"
#include "sdk/BeaconAppsFlyer.h"
#include "sdk/BeaconBeaconlytics.h"
#include "sdk/BeaconCache.h"
#include "sdk/BeaconFacebookSDK.h"
#include "sdk/BeaconFirebase.h"
#include "sdk/BeaconGameAnalytics.h"
#include "sdk/BeaconLifetime.h"
#include "sdk/BeaconMaxSdk.h"
#include "sdk/BeaconPurchaseListener.h"
#include "sdk/BeaconUsercentrics.h"

namespace game {

namespace {

template <class Adapter>
Adapter& AddAdapter(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
    return child.AddComponent<Adapter>();
}

}  // namespace

// ---- SDK adapters: add new adapters below ---------------------------------------------------------
void AddSdkAdapters(engine::GameObject& parent, const ContentDatabase& content) {
    AddAdapter<beacon::BeaconCache>(parent, "BeaconCache");
    // Consent first: every later service asks it what it may collect.
    beacon::AddBeaconUsercentrics(parent);
    beacon::AddBeaconFacebookSDK(parent);
    // The publisher's backend over HTTPS, with a transport of its own built from the configuration.
    beacon::AddBeaconBeaconlytics(parent);
    beacon::AddBeaconGameAnalytics(parent);
    beacon::AddBeaconFirebase(parent);
    beacon::AddBeaconAppsFlyer(parent);
    // The mediation's test advertisements follow the game's ad settings (countdown, answers).
    beacon::AddBeaconMaxSdk(parent).service().SetSettings(platform::MediationSettingsFor(content.economy().testAds));
    beacon::AddBeaconLifetime(parent);
    AddAdapter<beacon::BeaconAppController>(parent, "BeaconAppController");
    AddAdapter<beacon::BeaconPurchaseListener>(parent, "BeaconPurchaseListener");
}

}  // namespace game
