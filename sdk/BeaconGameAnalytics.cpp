// BeaconGameAnalytics: registrations, the consent-aware initialisation and the event table.
#include "sdk/BeaconGameAnalytics.h"

#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "platform/GameAnalyticsService.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconAdapterText.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconProgressionHandlers.h"

namespace beacon {

using Status = platform::GameAnalyticsProgressionStatus;

void BeaconGameAnalytics::OnCreate() {
    using Self = BeaconGameAnalytics;
    Beacon::ActionsAnalyticsInit.Subscribe<&Self::Initialize>(this);
    SubscribeProgressionHandlers(this);
    Beacon::ActionsAnalyticsCustomEvent.Subscribe<&Self::CustomEvent>(this);
    Beacon::ActionsAnalyticsAdDisplay.Subscribe<&Self::AddDisplayEvent>(this);
    Beacon::ActionsAnalyticsPurchase.Subscribe<&Self::IAPEvent>(this);
}

// An adapter without its service component has nothing to flush.
void BeaconGameAnalytics::OnApplicationQuit() {
    if (platform::GameAnalyticsService* service = Service()) service->recorder().Flush();
}

// Looks the component up on each call and keeps no pointer, so a service object that was not
// assigned or has been destroyed gives nullptr. Callers must test the result.
platform::GameAnalyticsService* BeaconGameAnalytics::Service() const {
    engine::GameObject* object = serviceObjectGameAnalytics.Get();
    return object ? object->GetComponent<platform::GameAnalyticsService>() : nullptr;
}

void BeaconGameAnalytics::Log(const std::string& text) const { engine::Log::Info(name() + text); }

// Sets the submission switch, and with consent the user id, before starting the service, so the
// service starts with the privacy choices already in place.
void BeaconGameAnalytics::Initialize(const PrivacyBundle& privacy) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".Initialize start");
    platform::GameAnalyticsService* service = Service();
    engine::GameObject* object = serviceObjectGameAnalytics.Get();
    // Both components are required. When one is missing the method leaves before touching consent
    // or the service, so _hasConsent keeps its earlier value.
    if (!service || !object || !object->GetComponent<platform::GameAnalyticsSpecialEvents>()) {
        engine::Log::Error(name() + ".Initialize the GameAnalytics components were not found on serviceObjectGameAnalytics: skipped");
        return;
    }
    _hasConsent = privacy.getConsentByDpsTemplateIdOrName(DPS_TEMPLATE_ID);
    // The CCPA flag overrides consent: with consent given and the flag set, _hasConsent ends
    // false, submission is off and the user id below is not passed on.
    if (privacy.getCcpaFlag()) {
        _hasConsent = false;
        service->SetEnabledEventSubmission(false);
    } else {
        service->SetEnabledEventSubmission(_hasConsent);
    }
    if (_hasConsent) service->SetCustomUserId(privacy.getUserId());
    // Runs without consent as well; in that case only the submission switch set above differs.
    service->Initialize();
    Log(".Initialize end");
}

namespace {
// Sends through the adapter's service when it has one; the handlers' logs come first regardless.
template <class Send>
void WithService(const BeaconGameAnalytics& adapter, Send send) {
    // Without a service the callback does not run, and the event is dropped without an error. The
    // callback has finished when this returns, which is why the handlers can capture their
    // arguments by reference.
    if (platform::GameAnalyticsService* service = adapter.Service()) send(*service);
}
}  // namespace

// Only the device is tested, not whether Initialize has run: unlike in the Firebase adapter, an
// event raised earlier goes straight to the service.
void BeaconGameAnalytics::LevelStart(int level) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".LevelStart level: " + std::to_string(level));
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Start, "level", std::to_string(level)); });
}

// The start, completion and failure of a level share the same two parts and differ only in status:
// level 7 is "level" and "7" in all three. Changing the text in one handler would separate a
// level's outcome from its start.
void BeaconGameAnalytics::LevelComplete(int level) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".LevelComplete level: " + std::to_string(level));
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Complete, "level", std::to_string(level)); });
}

void BeaconGameAnalytics::LevelFail(int level) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".LevelFail level: " + std::to_string(level));
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Fail, "level", std::to_string(level)); });
}

// The number is part of the event name, so each minute count makes an event of its own: 5 gives
// "5_Min_Played". The status is Undefined because a reached minute neither starts nor ends
// anything.
void BeaconGameAnalytics::MinutePlayed(int minute) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".MinutePlayed minute: " + std::to_string(minute));
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, std::to_string(minute) + "_Min_Played"); });
}

// The name is the second part of the event, so TutorialComplete must receive the same name for the
// two to belong together.
void BeaconGameAnalytics::TutorialStart(const std::string& tutorialName) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".TutorialStart tutorialName: " + tutorialName);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Start, "Tutorial", tutorialName); });
}

void BeaconGameAnalytics::TutorialComplete(const std::string& tutorialName) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".TutorialComplete tutorialName: " + tutorialName);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Complete, "Tutorial", tutorialName); });
}

// Does not check that this is the first interstitial: each call on a device sends the event.
void BeaconGameAnalytics::FirstInterstitial() {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".FirstInterstitial");
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "First_Inter"); });
}

void BeaconGameAnalytics::FirstBanner() {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".FirstBanner");
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "First_Banner"); });
}

// The placement becomes the second part, so the same event name is split by placement.
void BeaconGameAnalytics::FirstRewarded(const std::string& placement) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".FirstRewarded placement: " + placement);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "First_Rewarded", placement); });
}

void BeaconGameAnalytics::FirstPurchase(const std::string& productId) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".FirstPurchase productId: " + productId);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "First_Purchase", productId); });
}

// An unlock has no start to pair with, hence the Undefined status. The feature and character
// handlers below follow the same pattern with their own first part.
void BeaconGameAnalytics::AreaUnlock(const std::string& areaName) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".AreaUnlock areaName: " + areaName);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "Area_Unlocked", areaName); });
}

void BeaconGameAnalytics::FeatureUnlock(const std::string& featureName) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".FeatureUnlock featureName: " + featureName);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "Feature_Unlocked", featureName); });
}

void BeaconGameAnalytics::CharacterUnlock(const std::string& characterName) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".CharacterUnlock characterName: " + characterName);
    WithService(*this, [&](auto& s) { s.AddProgressionEvent(Status::Undefined, "Character_Unlocked", characterName); });
}

// Sends a design event, with the amount as its value, and writes no log line. The location is
// accepted to match the facade's arguments but is not sent.
void BeaconGameAnalytics::GameEconomyChanged(const std::string& key, int amount, const std::string& type,
                                             const std::string& /*where*/) {
    if (!BeaconEnvironment::IsDevice()) return;
    WithService(*this, [&](auto& s) {
        // The key is joined without a separator, while the type gets a colon: key ":Gold" and type
        // "Spend" give "Beacon_GameEconomy:Gold:Spend". A float holds whole numbers exactly up to
        // 16777216; larger amounts may be rounded.
        s.AddDesignEvent("Beacon_GameEconomy" + key + ":" + type, static_cast<float>(amount));
    });
}

// The key is passed on unchanged, unlike in the Firebase adapter, because colons separate the
// parts of a design event's name.
void BeaconGameAnalytics::CustomEvent(const std::string& key, float value) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".CustomEvent key: " + key + " , value: " + InvariantNumberText(value));
    WithService(*this, [&](auto& s) {
        // NaN marks an event without a value and has to be found with isnan, since it does not
        // equal itself. Zero is an ordinary value and is sent.
        s.AddDesignEvent(key, std::isnan(value) ? std::nullopt : std::optional<float>(value));
    });
}

// Calls the service directly instead of going through CustomEvent, whose device test would stop
// the event on a development host.
void BeaconGameAnalytics::AddDisplayEvent(const std::string& key) {
    Log(".AddDisplayEvent key: " + key);
    WithService(*this, [&](auto& s) { s.AddDesignEvent(key); });
}

// Like AddDisplayEvent, has no device test and sends the key without a value.
void BeaconGameAnalytics::IAPEvent(const std::string& key) {
    Log(".IAPEvent key: " + key);
    WithService(*this, [&](auto& s) { s.AddDesignEvent(key); });
}

BeaconGameAnalytics& AddBeaconGameAnalytics(engine::GameObject& parent) {
    engine::Scene& scene = parent.scene();
    engine::GameObject& object = scene.CreateObject("BeaconGameAnalytics", &parent.transform());
    engine::GameObject& serviceObject = scene.CreateObject("GameAnalytics", &object.transform());
    // Initialize looks for both of these components on this one object and skips its work if
    // either is absent.
    serviceObject.AddComponent<platform::GameAnalyticsService>();
    serviceObject.AddComponent<platform::GameAnalyticsSpecialEvents>();
    BeaconGameAnalytics& adapter = object.AddComponent<BeaconGameAnalytics>();
    // Assigned after the adapter has been added, so OnCreate cannot count on finding the service.
    // The other methods look it up when they are called.
    adapter.serviceObjectGameAnalytics = engine::Ref<engine::GameObject>(&serviceObject);
    return adapter;
}

}  // namespace beacon
