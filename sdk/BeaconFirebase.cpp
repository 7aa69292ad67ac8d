// BeaconFirebase: registrations, the asynchronous initialisation and the event table.
#include "sdk/BeaconFirebase.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconAdapterText.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconProgressionHandlers.h"

namespace beacon {

using platform::FirebaseParameter;

namespace {
// Display and purchase events carry only a key, so their handlers pass this in the place of a
// number.
constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();

// Builds text for the log only. The opening brace makes the size 1, so a larger size means an
// entry is already there and a separator is due: two entries give "{a: 1, b: x}". The last branch
// takes the value as a double, and std::get throws for any other type, so a further parameter type
// needs its own branch before it.
std::string ParameterListText(const std::vector<FirebaseParameter>& parameters) {
    std::string text = "{";
    for (const FirebaseParameter& parameter : parameters) {
        if (text.size() > 1) text += ", ";
        text += parameter.name + ": ";
        if (const auto* s = std::get_if<std::string>(&parameter.value)) text += *s;
        else if (const auto* i = std::get_if<int64_t>(&parameter.value)) text += std::to_string(*i);
        else text += InvariantNumberText(std::get<double>(parameter.value));
    }
    return text + "}";
}
}  // namespace

BeaconFirebase::BeaconFirebase() : service_(std::make_unique<platform::FirebaseAnalyticsService>()) {}

BeaconFirebase::~BeaconFirebase() = default;

void BeaconFirebase::OnCreate() {
    using Self = BeaconFirebase;
    // The list keeps a Ref instead of the raw pointer, and reads it when the pipeline calls. An
    // adapter destroyed before that gives an empty routine.
    Beacon::ActionsAnalyticsInitAsync.push_back([self = engine::Ref<Self>(this)](PrivacyBundle privacy) {
        Self* adapter = self.Get();
        return adapter ? adapter->InitializeAsync(std::move(privacy)) : engine::Routine{};
    });
    SubscribeProgressionHandlers(this);
    Beacon::ActionsAnalyticsCustomEvent.Subscribe<&Self::CustomEvent>(this);
    Beacon::ActionsAnalyticsCustomEventDictionary.Subscribe<&Self::CustomEventDictionary>(this);
    Beacon::ActionsAnalyticsAdDisplay.Subscribe<&Self::AddDisplayEvent>(this);
    Beacon::ActionsAnalyticsPurchase.Subscribe<&Self::IAPEvent>(this);
}

// Needs no Ready() test: the service exists from the constructor on, whatever became of the
// initialisation.
void BeaconFirebase::OnApplicationQuit() { service_->recorder().Flush(); }

void BeaconFirebase::Log(const std::string& text) const { engine::Log::Info(name() + text); }

// Only logs. No state changes, so an adapter started this way goes on dropping its events.
void BeaconFirebase::Initialize(const PrivacyBundle& /*privacy*/) {
    engine::Log::Error(name() + ".Initialize is not supported: use InitializeAsync");
}

engine::Routine BeaconFirebase::InitializeAsync(PrivacyBundle privacy) {
    return InitializeRoutine(engine::Ref<BeaconFirebase>(this), std::move(privacy));
}

// A static routine holding a Ref, so that it never touches an adapter that has gone.
engine::Routine BeaconFirebase::InitializeRoutine(engine::Ref<BeaconFirebase> self, PrivacyBundle privacy) {
    BeaconFirebase* adapter = self.Get();
    if (!adapter) co_return;
    // Closes Ready() first, so events raised while a repeated initialisation runs are dropped
    // until the new answer. On a development host the routine ends on the next line with the flag
    // still false.
    adapter->_initialized = false;
    if (!BeaconEnvironment::IsDevice()) co_return;
    adapter->Log(".InitializeAsync start");
    // Both conditions must hold: consent given for the template but the CCPA flag set still counts
    // as no consent.
    adapter->_hasConsent = privacy.getConsentByDpsTemplateIdOrName(DPS_TEMPLATE_ID) && !privacy.getCcpaFlag();
    // Must be cleared before the check starts. A failure left from an earlier attempt would end
    // the loop below before the new answer came.
    adapter->initializationFailed_ = false;
    // Moved only after consent has been read from it. OnDependenciesChecked takes the user id from
    // this copy later.
    adapter->privacy_ = std::move(privacy);
    // The answer comes on the service's worker: it only carries the status over to the main thread
    // (copying a Ref is plain data; it is read there).
    adapter->service_->CheckAndFixDependenciesAsync([self](platform::FirebaseDependencyStatus status) {
        // The adapter can be destroyed between the worker's answer and the moment this runs. The
        // Ref is then null and the answer is dropped.
        engine::MainThreadQueue::Post([self, status] {
            if (BeaconFirebase* target = self.Get()) target->OnDependenciesChecked(status);
        });
    });
    for (;;) {
        // Read again after each wait, because the adapter may have been destroyed while the
        // routine was suspended and the earlier pointer would dangle.
        adapter = self.Get();
        if (!adapter) co_return;
        if (adapter->initializationFailed_) {
            adapter->Log(".InitializeAsync end with error!");
            co_return;
        }
        if (adapter->_initialized) {
            adapter->Log(".InitializeAsync end");
            co_return;
        }
        // Only the end of the routine waits for the next look at the flags. Events pass as soon as
        // OnDependenciesChecked sets _initialized, up to one interval earlier.
        co_await engine::WaitSeconds(0.1f);
    }
}

// Hands the privacy choices to the service before looking at the status, so they are set on a
// failed check too. On success they are in place before _initialized opens Ready(), so no handler
// sends an event ahead of them. The user id is passed on only with consent.
void BeaconFirebase::OnDependenciesChecked(platform::FirebaseDependencyStatus status) {
    service_->SetUserProperty(AD_PERSONALIZATION_PROPERTY, _hasConsent ? "YES" : "NO");
    service_->SetAnalyticsCollectionEnabled(_hasConsent);
    if (_hasConsent) service_->SetUserId(privacy_.getUserId());
    if (status != platform::FirebaseDependencyStatus::Available) {
        engine::Log::Error(name() + ".InitializeAsync could not resolve all Firebase dependencies: " +
                           platform::FirebaseDependencyStatusName(status));
        // The two flags together tell the waiting routine that this is a failure and not a missing
        // answer: it ends with the error line, while Ready() stays false.
        _initialized = false;
        initializationFailed_ = true;
        return;
    }
    _firebaseApp = &service_->DefaultInstance();
    _initialized = true;
}

// Gate of the event handlers. Events that arrive while it is false are dropped, not queued.
// Consent is not tested here: without it the handlers still call Send, and withholding the events
// is left to the collection switch set in OnDependenciesChecked.
bool BeaconFirebase::Ready() const { return BeaconEnvironment::IsDevice() && _initialized; }

void BeaconFirebase::Send(const std::string& event, std::vector<FirebaseParameter> parameters) {
    service_->LogEvent(event, parameters);
}

// Replaces character for character, so the length stays the same and other characters pass
// unchanged. Different keys can meet in one event name: "a-b" and "a b" both become "a_b".
std::string BeaconFirebase::SanitizeKey(std::string key) {
    for (char& c : key)
        if (c == ' ' || c == ':' || c == '-') c = '_';
    return key;
}

// Anything but a map gives an empty list. The reserved size is an upper bound, since entries of
// unsupported types are skipped. Parameter names are taken as they are; only event names go
// through SanitizeKey.
std::vector<FirebaseParameter> BeaconFirebase::ConvertParameters(const Parameters& parameters) {
    std::vector<FirebaseParameter> out;
    if (!parameters.is_object()) return out;
    out.reserve(parameters.size());
    for (const auto& [name, value] : parameters.items()) {
        switch (value.type()) {
            case Parameters::value_t::string: out.push_back({name, value.get<std::string>()}); break;
            case Parameters::value_t::number_integer: out.push_back({name, value.get<int64_t>()}); break;
            // The JSON parser stores a non-negative whole number as unsigned, so a plain 5 read
            // from text arrives here and leaves as a signed integer. 9223372036854775808, one
            // above the signed maximum, leaves as a double.
            case Parameters::value_t::number_unsigned:
                // The service's integers are signed 64-bit; a larger one keeps its value as a float.
                if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                    out.push_back({name, static_cast<int64_t>(value.get<uint64_t>())});
                else
                    out.push_back({name, value.get<double>()});
                break;
            case Parameters::value_t::number_float: out.push_back({name, value.get<double>()}); break;
            case Parameters::value_t::boolean: out.push_back({name, std::string(value.get<bool>() ? "True" : "False")}); break;
            default: break;  // null, lists, maps and binary are not parameters of the service
        }
    }
    return out;
}

// The gate comes before the log, so a dropped event leaves no log line either. The level goes out
// as text, not as an integer: level 7 is sent as "7".
void BeaconFirebase::LevelStart(int level) {
    if (!Ready()) return;
    Log(".LevelStart level: " + std::to_string(level));
    Send("beacon_level_start", {{"level", std::to_string(level)}});
}

// The event name ends in "end", not "complete"; a failed level has its own event and does not pass
// through here.
void BeaconFirebase::LevelComplete(int level) {
    if (!Ready()) return;
    Log(".LevelComplete level: " + std::to_string(level));
    Send("beacon_level_end", {{"level", std::to_string(level)}});
}

void BeaconFirebase::LevelFail(int level) {
    if (!Ready()) return;
    Log(".LevelFail level: " + std::to_string(level));
    Send("beacon_level_fail", {{"level", std::to_string(level)}});
}

// The count is sent as text, like the level numbers.
void BeaconFirebase::MinutePlayed(int minutes) {
    if (!Ready()) return;
    Log(".MinutePlayed minutes: " + std::to_string(minutes));
    Send("beacon_minute_played", {{"minutes", std::to_string(minutes)}});
}

void BeaconFirebase::TutorialStart(const std::string& tutorialName) {
    if (!Ready()) return;
    Log(".TutorialStart tutorialName: " + tutorialName);
    Send("beacon_tutorial_start", {{"tutorialName", tutorialName}});
}

void BeaconFirebase::TutorialComplete(const std::string& tutorialName) {
    if (!Ready()) return;
    Log(".TutorialComplete tutorialName: " + tutorialName);
    Send("beacon_tutorial_complete", {{"tutorialName", tutorialName}});
}

// Keeps no record of earlier calls: each call that passes the gate sends the event, so being the
// first is up to the caller. The event has a name and no parameters.
void BeaconFirebase::FirstInterstitial() {
    if (!Ready()) return;
    Log(".FirstInterstitial");
    Send("beacon_first_interstitial");
}

void BeaconFirebase::FirstBanner() {
    if (!Ready()) return;
    Log(".FirstBanner");
    Send("beacon_first_banner");
}

void BeaconFirebase::FirstRewarded(const std::string& placement) {
    if (!Ready()) return;
    Log(".FirstRewarded placement:" + placement);
    Send("beacon_first_rewarded", {{"placement", placement}});
}

void BeaconFirebase::FirstPurchase(const std::string& productId) {
    if (!Ready()) return;
    Log(".FirstPurchase productId: " + productId);
    Send("beacon_first_purchase", {{"productId", productId}});
}

void BeaconFirebase::AreaUnlock(const std::string& areaName) {
    if (!Ready()) return;
    Log(".AreaUnlock areaName: " + areaName);
    Send("beacon_area_unlock", {{"areaName", areaName}});
}

void BeaconFirebase::FeatureUnlock(const std::string& featureName) {
    if (!Ready()) return;
    Log(".FeatureUnlock featureName: " + featureName);
    Send("beacon_feature_unlock", {{"featureName", featureName}});
}

void BeaconFirebase::CharacterUnlock(const std::string& characterName) {
    if (!Ready()) return;
    Log(".CharacterUnlock characterName: " + characterName);
    Send("beacon_character_unlock", {{"characterName", characterName}});
}

// Builds a map and lets CustomEventDictionary sanitise, convert and send it, so one change writes
// two log lines. The key is joined without a separator and has to bring its own: ":Gold" gives
// "beacon_game_economy_Gold".
void BeaconFirebase::GameEconomyChanged(const std::string& key, int amount, const std::string& type,
                                        const std::string& where) {
    if (!Ready()) return;
    Log(".GameEconomyChanged key: " + key);
    Parameters map = Parameters::object();
    map["amount"] = amount;
    map["type"] = type;
    map["where"] = where;
    CustomEventDictionary("beacon_game_economy" + key, map);
}

void BeaconFirebase::CustomEvent(const std::string& key, float value) {
    if (!Ready()) return;
    Log(".CustomEvent key: " + key + " , value: " + InvariantNumberText(value));
    Send(SanitizeKey(key), {{"value", static_cast<double>(value)}});
}

// An empty map sends nothing. A map holding only unsupported values, such as a single null, passes
// this test and is sent as an event without parameters.
void BeaconFirebase::CustomEventDictionary(const std::string& key, const Parameters& parameters) {
    if (!Ready()) return;
    if (!parameters.is_object() || parameters.empty()) return;
    const std::string event = SanitizeKey(key);
    std::vector<FirebaseParameter> converted = ConvertParameters(parameters);
    // Logs the key as it came in, before sanitising, and must come before the list is moved into
    // Send.
    Log(".CustomEvent key: " + key + " , dictionary: " + ParameterListText(converted));
    Send(event, std::move(converted));
}

void BeaconFirebase::AddDisplayEvent(const std::string& key) {
    if (!Ready()) return;
    Log(".AddDisplayEvent key: " + key);
    CustomEvent(key, NO_VALUE);
}

// Only the key reaches this handler, so no price or currency is sent. Sending through CustomEvent
// means the key is sanitised and a second log line follows.
void BeaconFirebase::IAPEvent(const std::string& key) {
    if (!Ready()) return;
    Log(".IAPEvent key: " + key);
    CustomEvent(key, NO_VALUE);
}

BeaconFirebase& AddBeaconFirebase(engine::GameObject& parent) {
    engine::GameObject& object = parent.scene().CreateObject("BeaconFirebase", &parent.transform());
    return object.AddComponent<BeaconFirebase>();
}

}  // namespace beacon
