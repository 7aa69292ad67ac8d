// The Firebase Analytics adapter: turns the facade's progression, economy and custom events into
// the service's events with typed parameters.
//
// Implements: registration for the analytics lists when created (the asynchronous initialiser list,
// every progression and economy list, custom events with a float value or a parameter map,
// display and purchase events); the asynchronous initialisation that waits for the service's
// dependency check (answered on the service's worker and handed to the main thread), with consent
// ("uNl9XGnZC") and the CCPA switch; key sanitising and parameter conversion. Until the check has
// answered "available" every event is dropped, and after a failure for the rest of the run.
// Deliberately not: the synchronous initialisation (refused with an error), user properties other
// than ad personalisation, any other Firebase product.
//
// The adapter owns its service (platform::FirebaseAnalyticsService); tests and the developer tools
// reach it through service().
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "platform/FirebaseAnalyticsService.h"
#include "sdk/BeaconTypes.h"

namespace beacon {

class BeaconFirebase : public engine::Behaviour, public IBeaconThirdPartySdkAsyncInitialization {
public:
    static constexpr const char* DPS_TEMPLATE_ID = "uNl9XGnZC";
    // The user property that tells the service whether ads may be personalised ("YES" / "NO").
    static constexpr const char* AD_PERSONALIZATION_PROPERTY = "allow_ad_personalization_signals";

    BeaconFirebase();
    ~BeaconFirebase() override;

    std::string DpsTemplateIdOrName() const override { return DPS_TEMPLATE_ID; }
    // Refused: this service initialises only asynchronously.
    void Initialize(const PrivacyBundle& privacy) override;
    // Ends when the dependency check has answered (checked every 0.1 s of game time); never ends
    // while the check does not answer (the pipeline bounds its step).
    engine::Routine InitializeAsync(PrivacyBundle privacy) override;

    platform::FirebaseAnalyticsService& service() { return *service_; }
    bool initialized() const { return _initialized; }
    bool hasConsent() const { return _hasConsent; }

    // "Ads:Gameplay Revive-x" -> "Ads_Gameplay_Revive_x"; an empty key stays empty.
    static std::string SanitizeKey(std::string key);
    // The parameters the service accepts, in the map's order: text, integers, floating point;
    // booleans become "True" / "False"; null, lists and maps are left out.
    static std::vector<platform::FirebaseParameter> ConvertParameters(const Parameters& parameters);

    // Handlers of the facade's lists (device only, and only once initialised).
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
    void CustomEvent(const std::string& key, float value);
    void CustomEventDictionary(const std::string& key, const Parameters& parameters);
    void AddDisplayEvent(const std::string& key);
    void IAPEvent(const std::string& key);

    void OnCreate() override;
    void OnApplicationQuit() override;

private:
    static engine::Routine InitializeRoutine(engine::Ref<BeaconFirebase> self, PrivacyBundle privacy);
    // On the main thread, when the dependency check has answered.
    void OnDependenciesChecked(platform::FirebaseDependencyStatus status);
    bool Ready() const;
    void Log(const std::string& text) const;
    void Send(const std::string& event, std::vector<platform::FirebaseParameter> parameters = {});

    platform::FirebaseApp* _firebaseApp = nullptr;
    bool _initialized = false;
    bool _hasConsent = false;
    bool initializationFailed_ = false;
    PrivacyBundle privacy_;  // of the running initialisation, for the answer
    std::unique_ptr<platform::FirebaseAnalyticsService> service_;
};

// Creates the adapter on a new child of `parent` named "BeaconFirebase".
BeaconFirebase& AddBeaconFirebase(engine::GameObject& parent);

}  // namespace beacon
