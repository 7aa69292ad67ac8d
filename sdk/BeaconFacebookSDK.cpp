// BeaconFacebookSDK: initialisation, privacy switches and the pause while the service hides the game.
#include "sdk/BeaconFacebookSDK.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

BeaconFacebookSDK::BeaconFacebookSDK() : service_(std::make_unique<platform::FacebookService>()) {}

BeaconFacebookSDK::~BeaconFacebookSDK() = default;

void BeaconFacebookSDK::OnCreate() { Beacon::ActionsSocialsInit.Subscribe<&BeaconFacebookSDK::Initialize>(this); }

void BeaconFacebookSDK::OnApplicationQuit() { service_->recorder().Flush(); }

void BeaconFacebookSDK::Initialize(const PrivacyBundle& privacy) {
    if (!BeaconEnvironment::IsDevice()) return;
    _funcPrivacyGetCcpaFlag = privacy.getCcpaFlag;
    _hasConsent = privacy.getConsentByDpsTemplateIdOrName(DPS_TEMPLATE_ID);
    if (service_->IsInitialized()) {
        ApplyPrivacyAndActivate();
        return;
    }
    // The service answers on the main thread at a later frame; the adapter may be gone by then.
    engine::Ref<BeaconFacebookSDK> self(this);
    service_->Init(
        [self] {
            if (BeaconFacebookSDK* adapter = self.Get()) adapter->OnInitComplete();
        },
        [self](bool isGameShown) {
            if (BeaconFacebookSDK* adapter = self.Get()) adapter->OnHideGame(isGameShown);
        });
}

void BeaconFacebookSDK::OnInitComplete() {
    if (!service_->IsInitialized()) {
        engine::Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    ApplyPrivacyAndActivate();
}

void BeaconFacebookSDK::ApplyPrivacyAndActivate() {
    if (_funcPrivacyGetCcpaFlag && _funcPrivacyGetCcpaFlag()) service_->SetDataProcessingOptions({"LDU"}, 0, 0);
    service_->SetAutoLogAppEventsEnabled(_hasConsent);
    service_->SetAdvertiserIdCollectionEnabled(_hasConsent);
    service_->ActivateApp();
}

void BeaconFacebookSDK::OnHideGame(bool isGameShown) {
    if (!isGameShown) {
        // A second "hidden" must not take the 0 it set itself as the scale to come back to.
        if (gameHidden_) return;
        gameHidden_ = true;
        timeScaleBeforeHidden_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        return;
    }
    if (!gameHidden_) return;
    gameHidden_ = false;
    engine::Time::SetTimeScale(timeScaleBeforeHidden_);
}

BeaconFacebookSDK& AddBeaconFacebookSDK(engine::GameObject& parent) {
    engine::GameObject& object = parent.scene().CreateObject("BeaconFacebookSDK", &parent.transform());
    return object.AddComponent<BeaconFacebookSDK>();
}

}  // namespace beacon
