// The SDK adapters of this build. Every adapter of the game is added here, in the order in which
// they register (the order of their handlers in each fan-out list).
#include "content/scenes/SdkAdapters.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "sdk/BeaconAppController.h"
#include "sdk/BeaconCache.h"
#include "sdk/BeaconPurchaseListener.h"

namespace game {

namespace {

template <class Adapter>
Adapter& AddAdapter(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent.transform());
    return child.AddComponent<Adapter>();
}

}  // namespace

// ---- SDK adapters: add new adapters below ---------------------------------------------------------
void AddSdkAdapters(engine::GameObject& parent) {
    AddAdapter<beacon::BeaconCache>(parent, "BeaconCache");
    AddAdapter<beacon::BeaconAppController>(parent, "BeaconAppController");
    AddAdapter<beacon::BeaconPurchaseListener>(parent, "BeaconPurchaseListener");
}

}  // namespace game
