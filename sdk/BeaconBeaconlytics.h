// The Beaconlytics client: opens a session with the publisher's backend during start-up, fetches
// the remote configuration, and from then on posts every analytics event the SDK fans out to it,
// plus its own: session hold and resume, session restarts after a long absence, attribution
// changes, advertisement revenue and display results, performance samples and purchases.
//
// Implements: registration into the facade's Beaconlytics slots and analytics lists (only on a
// device, with beaconlytics_isEnabled and both https base URLs set); the start-up routine, the
// new-session and remote-configuration routines; event labelling; "beaconLifetime" on a copy of
// every custom event's parameters; one warning for a run of failed events and attributions (the
// first, naming its key and error), not one per event.
// Deliberately not: queueing events before the first session (they are dropped), retries, periodic
// remote-configuration refreshes, the synchronous Initialize.
//
// Main thread only: the transport hands its answers over in its per-frame poll. Identifiers go to
// the log only in development builds; tokens, signatures and secrets never.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/DeviceInfo.h"
#include "sdk/BeaconDeviceFacts.h"
#include "sdk/BeaconTypes.h"
#include "sdk/BeaconlyticsApi.h"
#include "sdk/BeaconlyticsResponse.h"

namespace engine {
class GameObject;
class HttpClient;
}  // namespace engine

namespace beacon {

class BeaconBeaconlytics : public engine::Behaviour, public IBeaconThirdPartySdkAsyncInitialization {
public:
    static constexpr const char* OBJECT_NAME = "BeaconBeaconlytics";
    static constexpr const char* DPS_NAME = "Beaconlytics";

    std::string DpsTemplateIdOrName() const override { return DPS_NAME; }
    // Not supported: logs an error and does nothing (the pipeline uses InitializeAsync).
    void Initialize(const PrivacyBundle& privacy) override;
    // Collects the device facts, opens the first session and ends once its answer has come.
    engine::Routine InitializeAsync(PrivacyBundle privacy) override;
    // Sends a new-session request (after 0.2 s of game time unless it is the first open); the answer
    // arrives later. Ends at once when the request could not be sent, with the client failed.
    engine::Routine NewSession(bool isFirstOpen);
    // Fetches the remote configuration and ends when it has been answered.
    engine::Routine RefreshRemoteConfigs();
    // The remote value of `key`, or `defaultValue` when absent or none was received.
    nlohmann::json GetRemoteConfig(const std::string& key, const nlohmann::json& defaultValue) const;
    // On a device, enabled, and the first session opened without error.
    bool ShouldExecute() const;

    // Events (each does nothing unless ShouldExecute()).
    void CustomEvent(const std::string& key, const Parameters& parameters);
    void CustomEvent(const std::string& key, float value);  // NaN: no "value"
    void HandleFocusLost();
    void HandleFocusRegain(bool wasInBackground);
    void RestartSessionOnSessionTimeout();
    void HandleAttribution(const Parameters& parameters);
    // `value` is sent as JSON when it parses as JSON, otherwise as the plain text (failure callbacks
    // carry error messages). `key` is not used.
    void OnAttributionChangedAppsflyer(const std::string& key, const std::string& value, const std::string& type);
    void OnAdRevenueEarnedMax(const AdRevenueReport& report);
    void OnAdDisplaySuccessMax(const AdRevenueReport& report);
    void OnAdDisplayFailMax(const AdDisplayFailReport& report);
    void PerformanceMetricsEvent(const std::string& key, const std::string& trackerName, const nlohmann::ordered_json& perfData);
    void PurchaseEvent(const std::string& key, const Parameters& parameters);

    // Progression and economy handlers.
    void LevelStart(int level);
    void LevelComplete(int level);
    void LevelFail(int level);
    void MinutePlayed(int minutes);
    void TutorialStart(const std::string& tutorialName);
    void TutorialComplete(const std::string& tutorialName);
    void FirstInterstitial();
    void FirstBanner();
    void FirstRewarded(const std::string& placement);
    void FirstPurchase(const std::string& productId);
    void AreaUnlock(const std::string& areaName);
    void FeatureUnlock(const std::string& featureName);
    void CharacterUnlock(const std::string& characterName);
    void GameEconomyChanged(const std::string& key, int amount, const std::string& type, const std::string& where);

    // The transport; may be set after creation (requests fail while it is missing).
    void SetHttpClient(engine::HttpClient* http) { api_.SetHttpClient(http); }
    // Where the device facts are read from (tests lay out a fake system).
    void SetDeviceInfo(platform::DeviceInfo device) { device_ = std::move(device); }

    bool isRegistered() const { return registered_; }
    bool initialized() const { return initialized_; }
    bool initializedWithErrors() const { return initializedWithErrors_; }
    bool hasConsent() const { return hasConsent_; }
    const BeaconlyticsResponseNewSession& session() const { return session_; }
    const BeaconDeviceFacts& deviceFacts() const { return facts_; }
    bool remoteFlagT() const { return t_; }
    const std::string& remoteExID() const { return exid_; }
    const std::string& remoteExIDX() const { return exidx_; }
    const BeaconlyticsApi& api() const { return api_; }

    void OnCreate() override;
    // Detaches and cancels the transport it made for itself (requests in flight are abandoned).
    void OnDestroy() override;

private:
    static engine::Routine InitializeAsyncFor(engine::Ref<BeaconBeaconlytics> self, PrivacyBundle privacy);
    static engine::Routine RefreshRemoteConfigsFor(engine::Ref<BeaconBeaconlytics> self);
    void Register();
    void OnNewSessionAnswer(bool isFirstOpen, const BeaconlyticsResponseNewSession* session, const std::string& error);
    void SendEvent(const std::string& key, Parameters parameters);  // labels and sends
    // A failed event or attribution is logged only when it is the first since one got through, so a
    // backend that stops answering costs one warning, not one per event.
    void OnRequestFailed(const std::string& line);
    void OnRequestGotThrough();
    std::string LogText(const Parameters& parameters) const;

    // The transport it made when created without one (the game); declared first so that it outlives
    // the API object that points at it.
    std::unique_ptr<engine::HttpClient> ownedHttp_;
    BeaconlyticsApi api_{nullptr, {}};
    platform::DeviceInfo device_;
    bool enabled_ = false;     // beaconlytics_isEnabled with usable base URLs
    bool registered_ = false;
    bool hasConsent_ = false;
    bool initialized_ = false;
    bool initializedWithErrors_ = false;
    BeaconlyticsResponseNewSession session_;  // GaID, BuID, DeID, GeID, SeID, SeNo
    bool t_ = false;
    std::string exid_;
    std::string exidx_;
    std::optional<nlohmann::json> rc_;  // none until a remote configuration arrived
    bool failureLogged_ = false;  // a failed request was logged and none has got through since
    size_t failuresNotLogged_ = 0;
    std::string gameId_;
    BeaconDeviceFacts facts_;
};

// Creates the client on a child object of `parent` (normally the bootstrap scene's initializer,
// whose children move under the facade). Registers at once when enabled. With `http` null it makes
// its own HTTPS transport from the configuration (CA file, time-out, cap) and has the engine poll it
// once per frame.
BeaconBeaconlytics& AddBeaconBeaconlytics(engine::GameObject& parent, engine::HttpClient* http = nullptr);

}  // namespace beacon
