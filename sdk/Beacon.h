// The one object through which the game talks to the publisher SDK: a registry of plug-in slots
// that the service adapters fill when they are created, the start-up pipeline that calls the
// registered initialisers in order behind the bootstrap loading bar, and the game-facing
// operations (analytics events, mediation, remote configuration, performance tracking).
//
// Threading: everything here is main-thread only. Adapters hand their services' callbacks to the
// main thread (engine::MainThreadQueue) before they touch a slot or a list.
// Lists are engine::Event: handlers run in registration order, and one that throws is logged while
// the others still run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "sdk/BeaconConfigObject.h"
#include "sdk/BeaconSingleton.h"
#include "sdk/BeaconTypes.h"

namespace beacon {

class BeaconCache;
class ProgressionEventsClass;
class GameEconomyEventsClass;

enum class LoadingDictionaryKey : int {
    InitializationStart = 0,
    PrivacyStart = 1,
    PrivacyGdprStart = 2,
    PrivacyGdprEnd = 3,
    PrivacyAttStart = 4,
    PrivacyAttEnd = 5,
    PrivacyEnd = 6,
    SocialsStart = 7,
    SocialsEnd = 8,
    BeaconlyticsStart = 9,
    BeaconlyticsEnd = 10,
    RemoteConfigStart = 11,
    RemoteConfigEnd = 12,
    AnalyticsStart = 13,
    AnalyticsEnd = 14,
    AttributionStart = 15,
    AttributionEnd = 16,
    MediationStart = 17,
    MediationEnd = 18,
    InitializationEnd = 19,
};
inline constexpr int LOADING_DICTIONARY_SIZE = 20;

enum class StopwatchDictionaryKey : int {
    Initialization = 0,
    Privacy,
    PrivacyGdpr,
    PrivacyAtt,
    Socials,
    Beaconlytics,
    RemoteConfig,
    Analytics,
    Attribution,
    Mediation,
};
inline constexpr int STOPWATCH_DICTIONARY_SIZE = 10;

struct LoadingEntry {
    float Progress = 0;
    const char* Description = "";
};

// (progress, description) of one pipeline step event.
using StepEvent = engine::Event<float, const std::string&>;

// The Beaconlytics client's slots (sdk/BeaconBeaconlytics fills them when it is enabled).
struct BeaconlyticsSlots {
    PrivacyRoutine ActionAnalyticsInitBeaconlyticsAsync;
    std::function<engine::Routine()> FunctionRemoteConfigsRefresh;
    // (key, default) -> the remote value, or the default.
    std::function<nlohmann::json(const std::string& key, const nlohmann::json& defaultValue)> FunctionRemoteConfigsGet;
    std::function<void(const AdRevenueReport&)> ActionAdRevenueEarned;        // mediation revenue
    std::function<void(const AdRevenueReport&)> ActionAdDisplaySuccess;       // rewarded displayed
    std::function<void(const AdDisplayFailReport&)> ActionAdDisplayFail;      // rewarded display failed
    // (key, value, type) from the attribution adapter's callbacks.
    std::function<void(const std::string&, const std::string&, const std::string&)> ActionAttributionChanged;
    // (key, trackerName, perfData: a JSON array of sample objects) from performance tracking.
    std::function<void(const std::string&, const std::string&, const nlohmann::ordered_json&)> ActionPerformanceMetrics;
    // (key, parameters) from the purchase listener.
    std::function<void(const std::string&, const Parameters&)> ActionPurchase;
    // Called by the play-time tracker when the app returns after more than the session time-out.
    std::function<void()> ActionSessionTimeout;
    // Raised after a new session replaced a timed-out one (the play-time tracker listens).
    engine::Event<> ActionOnSessionRestart;
    // The player's total play time in seconds across runs (the play-time tracker sets it).
    std::function<int64_t()> TotalPlaytimeSeconds;
};

class Beacon : public BeaconSingleton<Beacon> {
public:
    static constexpr const char* SINGLETON_NAME = "Beacon";

    // ---- Set before the pipeline ----------------------------------------------------------------
    static inline const beacon::BeaconConfigObject* BeaconConfigObject = nullptr;  // content, set by BeaconInitializer
    static inline beacon::BeaconCache* BeaconCache = nullptr;             // set by the cache component

    // ---- Step events and the progress table ------------------------------------------------------
    static inline StepEvent OnSdkInitializationStart, OnPrivacyInitializationStart, OnPrivacyGdprStart,
        OnPrivacyGdprEnd, OnPrivacyAttStart, OnPrivacyAttEnd, OnPrivacyInitializationEnd,
        OnSocialsInitializationStart, OnSocialsInitializationEnd, OnBeaconlyticsInitializationStart,
        OnRemoteConfigInitializationStart, OnRemoteConfigInitializationEnd, OnBeaconlyticsInitializationEnd,
        OnAnalyticsInitializationStart, OnAnalyticsInitializationEnd, OnAttributionInitializationStart,
        OnAttributionInitializationEnd, OnMediationInitializationStart, OnMediationInitializationEnd,
        OnSdkInitializationEnd;
    // The 20 step events in the order a normal run raises them.
    static std::array<StepEvent*, LOADING_DICTIONARY_SIZE> StepEventsInOrder();
    static const LoadingEntry& LoadingDictionary(LoadingDictionaryKey key);
    // Milliseconds each step took in this run (0 until it ran).
    static inline std::array<int64_t, STOPWATCH_DICTIONARY_SIZE> StopwatchDictionary{};

    // ---- Privacy slots (the consent adapter) -----------------------------------------------------
    static inline std::function<engine::Routine(engine::Transform*)> FuncPrivacyGdpr;
    static inline std::function<engine::Routine(engine::Transform*)> FuncPrivacyAtt;  // not called here
    static inline std::function<bool(const std::string&)> FuncPrivacyGetConsentByDpsTemplateIdOrName;
    static inline std::function<std::string()> FuncPrivacyGetUserId;
    static inline std::function<bool()> FuncPrivacyGetCcpaFlag;
    static inline std::function<bool()> FuncPrivacyGetCoppaFlag;
    static inline std::function<bool()> FuncPrivacyGetAttFlag;
    // True while the consent dialog is up waiting for the player: the pipeline's step time-out
    // does not run meanwhile (the consent adapter sets and clears it).
    static inline bool PrivacyDialogWaitingForPlayer = false;
    // The six privacy arguments as they stand now; empty slots give consent false, user id "-1"
    // and false flags. `transform` is the facade's scene object when it exists.
    static PrivacyBundle MakePrivacyBundle();

    // ---- Initialiser slots -------------------------------------------------------------------------
    static inline engine::Event<const PrivacyBundle&> ActionsSocialsInit;
    static inline BeaconlyticsSlots Beaconlytics;
    static inline engine::Event<const PrivacyBundle&> ActionsAnalyticsInit;
    static inline std::vector<PrivacyRoutine> ActionsAnalyticsInitAsync;
    static inline std::function<void(const PrivacyBundle&)> ActionAttributionInit;
    // (monetizationNetwork, revenue, adType, adUnitId, country, placement, revenueCurrency)
    static inline std::function<void(const std::string&, double, const std::string&, const std::string&,
                                     const std::string&, const std::string&, const std::string&)>
        ActionAttributionAdRevenueEventMaxSdk;
    static inline std::function<void(const PrivacyBundle&)> ActionMediationInit;
    static inline PrivacyRoutine ActionMediationInitAsync;

    // ---- Mediation slots (the mediation adapter) -------------------------------------------------
    static inline std::function<void()> ActionMediationShowBanner;
    static inline std::function<void()> ActionMediationDestroyBanner;
    static inline std::function<void(SuccessCallback, FailCallback)> ActionMediationHasInterstitial;
    static inline std::function<void(SuccessCallback, FailCallback)> ActionMediationShowInterstitial;
    static inline std::function<void(SuccessCallback, FailCallback)> ActionMediationHasRewarded;
    static inline std::function<void(const std::string& placement, SuccessCallback, FailCallback)> ActionMediationShowRewarded;

    // ---- Analytics fan-out lists (the analytics adapters and the Beaconlytics client) ---------------
    static inline engine::Event<const std::string&, float> ActionsAnalyticsCustomEvent;  // NaN: no value
    static inline engine::Event<const std::string&, const Parameters&> ActionsAnalyticsCustomEventDictionary;
    static inline engine::Event<int> ActionsAnalyticsLevelStart, ActionsAnalyticsLevelComplete, ActionsAnalyticsLevelFail;
    static inline engine::Event<int> ActionsAnalyticsMinutePlayed;
    static inline engine::Event<const std::string&> ActionsAnalyticsTutorialStart, ActionsAnalyticsTutorialComplete;
    static inline engine::Event<> ActionsAnalyticsFirstInterstitial, ActionsAnalyticsFirstBanner;
    static inline engine::Event<const std::string&> ActionsAnalyticsFirstRewarded;  // placement
    static inline engine::Event<const std::string&> ActionsAnalyticsFirstPurchase;  // productId
    static inline engine::Event<const std::string&> ActionsAnalyticsAreaUnlocked, ActionsAnalyticsCharacterUnlocked,
        ActionsAnalyticsFeatureUnlocked;
    // (key such as ":Earned_Soft_Currency", amount, type, where)
    static inline engine::Event<const std::string&, int, const std::string&, const std::string&> ActionsAnalyticsGameEconomy;
    static inline engine::Event<const std::string&> ActionsAnalyticsAdDisplay;  // key, from the mediation adapter
    static inline engine::Event<const std::string&> ActionsAnalyticsPurchase;   // key, from the purchase listener
    // App focus (the lifecycle controller raises them; play time first, then Beaconlytics).
    static inline engine::Event<> ActionsAppEnteredBackground;
    static inline engine::Event<bool> ActionsAppBecameActive;  // wasInBackground

    // Empties every slot and list and forgets the configuration and the cache (tests, and a fresh
    // bootstrap after a reset).
    static void ResetRegistry();

    // ---- Instance state ----------------------------------------------------------------------------
    bool Initialized = false;  // the pipeline has completed its last step
    ProgressionEventsClass& ANALYTICS_ProgressionEvents();
    GameEconomyEventsClass& ANALYTICS_GameEconomyEvents();

    // ---- Game-facing operations (main thread) -------------------------------------------------------
    void ANALYTICS_CustomEvent(const std::string& key, float value);
    void ANALYTICS_CustomEvent(const std::string& key, const Parameters& parameters);
    void MEDIATION_ShowBanner();
    void MEDIATION_DestroyBanner();
    void MEDIATION_HasInterstitial(SuccessCallback onSuccess, FailCallback onFail);
    void MEDIATION_ShowInterstitial(SuccessCallback onSuccess, FailCallback onFail);
    void MEDIATION_HasRewarded(SuccessCallback onSuccess, FailCallback onFail);
    // An empty placement is refused: the error is logged and onFail gets it.
    void MEDIATION_ShowRewarded(const std::string& placement, SuccessCallback onSuccess, FailCallback onFail);
    // The remote value of `key` converted to T; the default when there is none, or (with a warning)
    // when it cannot be converted without loss.
    template <class T>
    T REMOTECONFIG_Get(const std::string& key, const T& defaultValue);

protected:
    void AwakeImpl() override;
};

}  // namespace beacon
