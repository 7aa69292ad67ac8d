// The GameAnalytics adapter: turns the facade's progression, economy and custom events into the
// service's progression and design events.
//
// Implements: registration for the analytics lists when created (the synchronous initialiser
// list, every progression and economy list, custom events with a float value, display and purchase
// events); initialisation with consent ("bQTbuxnTb") and the CCPA switch; one service call per
// event. Deliberately not: custom events with a parameter map (the service has no such event),
// business and resource events.
//
// The service is the platform::GameAnalyticsService component on `serviceObjectGameAnalytics`
// (AddBeaconGameAnalytics makes it a child of the adapter's object, so it moves with it). Without
// that component the initialisation is skipped with an error and events go nowhere.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "sdk/BeaconTypes.h"

namespace platform {
class GameAnalyticsService;
}

namespace beacon {

class BeaconGameAnalytics : public engine::Behaviour, public IBeaconThirdPartySdk {
public:
    static constexpr const char* DPS_TEMPLATE_ID = "bQTbuxnTb";

    engine::Ref<engine::GameObject> serviceObjectGameAnalytics;

    std::string DpsTemplateIdOrName() const override { return DPS_TEMPLATE_ID; }
    // Device only.
    void Initialize(const PrivacyBundle& privacy) override;

    // The service found on serviceObjectGameAnalytics, or nullptr.
    platform::GameAnalyticsService* Service() const;
    bool hasConsent() const { return _hasConsent; }

    // Handlers of the facade's lists, in the facade's argument order.
    void LevelStart(int level);
    void LevelComplete(int level);
    void LevelFail(int level);
    void MinutePlayed(int minute);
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
    void CustomEvent(const std::string& key, float value);  // NaN: a design event without value
    // Also on a development host.
    void AddDisplayEvent(const std::string& key);
    void IAPEvent(const std::string& key);

    void OnCreate() override;
    void OnApplicationQuit() override;

private:
    void Log(const std::string& text) const;

    bool _hasConsent = false;
};

// Creates the adapter on a new child of `parent` named "BeaconGameAnalytics", with the service's
// components on a child of that object named "GameAnalytics".
BeaconGameAnalytics& AddBeaconGameAnalytics(engine::GameObject& parent);

}  // namespace beacon
