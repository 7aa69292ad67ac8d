// Bootstrap start of the SDK.
#include "sdk/BeaconInitializer.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"

namespace beacon {

void BeaconInitializer::OnCreate() {
    engine::Screen::SetTargetFrameRate(TARGET_FRAME_RATE);
    engine::Screen::SetVSync(false);
    Beacon::BeaconConfigObject = beaconConfigObject;
}

void BeaconInitializer::OnEnable() {
    Beacon::OnSdkInitializationEnd.Subscribe<&BeaconInitializer::OnSdkInitializationEnd>(this);
}

void BeaconInitializer::OnDisable() {
    Beacon::OnSdkInitializationEnd.Unsubscribe<&BeaconInitializer::OnSdkInitializationEnd>(this);
}

void BeaconInitializer::OnStart() {
    // A facade that already ran its pipeline (the bootstrap loaded again in the same run) raises
    // no second end event: hand over at once.
    const bool alreadyInitialized = Beacon::Exists() && Beacon::Instance().Initialized;
    instance_ = &Beacon::Instance();
    engine::Log::Info(instance_->gameObject().name());
    // Over a snapshot: a child that cannot move must not keep the loop going.
    std::vector<engine::Transform*> children;
    for (int i = 0; i < transform().childCount(); ++i) children.push_back(transform().GetChild(i));
    for (engine::Transform* child : children) child->SetParent(&instance_->transform());
    if (alreadyInitialized) {
        handingOver_ = true;
        StartRoutine(OnSdkInitializationEndInternal());
    }
}

void BeaconInitializer::OnSdkInitializationEnd(float /*percentage*/, const std::string& /*text*/) {
    engine::Log::Info(gameObject().name() + ".OnSdkInitializationEnd");
    if (handingOver_) return;
    handingOver_ = true;
    StartRoutine(OnSdkInitializationEndInternal());
}

engine::Routine BeaconInitializer::OnSdkInitializationEndInternal() {
    engine::Log::Info(gameObject().name() + ".OnSdkInitializationEndInternal");
    co_await engine::WaitSeconds(HANDOVER_WAIT_SECONDS);
    engine::Engine::Current().LoadSceneAsync(nextSceneIndex);
}

}  // namespace beacon
