// The consent adapter: during the start-up pipeline's GDPR step it initialises the consent service,
// shows its first layer when the service asks for it and waits for the player; afterwards it answers
// every other adapter's privacy questions through the facade's privacy slots.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/TestConsentService.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace beacon {

// A component under the facade's scene object. It fills the privacy slots when created; they answer
// through a handle, so they fall back to the facade's defaults once the adapter is gone.
// Consents are read once per run; the service's callbacks reach it on the main thread.
class BeaconUsercentrics : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "BeaconUsercentrics";

    // The consent service it talks to (created beside it by AddBeaconUsercentrics).
    void SetService(platform::TestConsentService& service) { service_ = engine::Ref<platform::TestConsentService>(&service); }
    platform::TestConsentService* service() const { return service_.Get(); }

    // The GDPR step's routine: ends when the consents are known (at once on a development host).
    // A service error ends it with every consent refused.
    engine::Routine InitGdpr(engine::Transform* beaconTransform);

    bool GetConsentByTemplateIdOrName(const std::string& templateIdOrName);
    std::string GetUserId();
    bool GetCcpaFlag();
    bool GetCoppaFlag();
    bool GetAttFlag();

    bool initializedGdpr() const { return _initializedGdpr; }
    const std::vector<platform::ConsentServiceConsent>& consents() const { return _consents; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void LogPrompt(const std::string& message) const;
    void OnReady(const platform::ConsentReadyStatus& status);
    void OnDismissed(const platform::ConsentUserResponse& response);
    void OnError(const std::string& message);
    void ShowDialog(bool waiting);

    bool _initializedGdpr = false;
    bool _initializedAtt = false;  // the tracking-authorisation prompt of another platform; never set
    bool _attStatus = false;       // never set on this platform
    std::vector<platform::ConsentServiceConsent> _consents;
    std::string _name;
    engine::Ref<platform::TestConsentService> service_;
};

// Creates the adapter under `parent` and the consent service's own object at the top of the active
// scene (the adapter moves it under the facade once the consents are known).
BeaconUsercentrics& AddBeaconUsercentrics(engine::GameObject& parent,
                                          const platform::TestConsentSettings& settings = {});

}  // namespace beacon
