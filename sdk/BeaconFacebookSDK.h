// The Facebook adapter: initialises the social service in the pipeline's socials step and applies
// its privacy switches.
//
// Implements: registration for the socials list when created; initialisation with consent
// ("ocv9HNX_g") and the CCPA switch (limited data use); app activation; pausing the game (time
// scale 0) while the service hides it and giving back the time scale it had before, so a game
// paused by the player stays paused. Deliberately not: log-in, sharing, app events.
//
// The adapter owns its service (platform::FacebookService), reached through service().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/FacebookService.h"
#include "sdk/BeaconTypes.h"

namespace beacon {

class BeaconFacebookSDK : public engine::Behaviour, public IBeaconThirdPartySdk {
public:
    static constexpr const char* DPS_TEMPLATE_ID = "ocv9HNX_g";

    BeaconFacebookSDK();
    ~BeaconFacebookSDK() override;

    std::string DpsTemplateIdOrName() const override { return DPS_TEMPLATE_ID; }
    // Device only.
    void Initialize(const PrivacyBundle& privacy) override;

    platform::FacebookService& service() { return *service_; }
    bool hasConsent() const { return _hasConsent; }

    void OnCreate() override;
    void OnApplicationQuit() override;

private:
    void OnInitComplete();
    void OnHideGame(bool isGameShown);
    void ApplyPrivacyAndActivate();

    bool _hasConsent = false;
    std::function<bool()> _funcPrivacyGetCcpaFlag;
    bool gameHidden_ = false;
    float timeScaleBeforeHidden_ = 1;
    std::unique_ptr<platform::FacebookService> service_;
};

// Creates the adapter on a new child of `parent` named "BeaconFacebookSDK".
BeaconFacebookSDK& AddBeaconFacebookSDK(engine::GameObject& parent);

}  // namespace beacon
