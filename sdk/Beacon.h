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
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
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
    // The player's total play time in whole seconds (the play-time tracker fills it); every custom
    // event carries it as "beaconLifetime". Empty: 0.
    std::function<int64_t()> FunctionTotalPlaytime;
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
    void OnDestroy() override;

private:
    // Warns that the remote value of `key` cannot be read as the requested type.
    static void WarnRemoteConfigType(const std::string& key, const nlohmann::json& value);
    const std::string& LogName() const;
    float StepTimeoutSeconds() const;

    engine::Routine PipelineRoutine();
    engine::Routine HandleInitializationStep(const char* stepName, engine::Routine routine, StepEvent& actionStart,
                                             StepEvent& actionEnd, LoadingDictionaryKey loadingDictionaryKeyStart,
                                             LoadingDictionaryKey loadingDictionaryKeyEnd,
                                             StopwatchDictionaryKey stopwatchDictionaryKey);
    // Runs a service's initialisation routine to its end, or stops it after the step time-out of
    // real time with a warning naming the step (never while the consent dialog waits, when
    // `waitsForPlayer`).
    engine::Routine RunBounded(const char* stepName, engine::Routine routine, bool waitsForPlayer = false);
    engine::Routine InitializeBody();
    engine::Routine PrivacyBody();
    engine::Routine PrivacyGdprBody();
    engine::Routine PrivacyAttBody();
    engine::Routine SocialsBody();
    engine::Routine BeaconlyticsBody();
    engine::Routine RemoteConfigsBody();
    engine::Routine AnalyticsBody();
    engine::Routine AttributionBody();
    engine::Routine MediationBody();
};

template <class T>
T Beacon::REMOTECONFIG_Get(const std::string& key, const T& defaultValue) {
    if (!Beaconlytics.FunctionRemoteConfigsGet) return defaultValue;
    nlohmann::json value;
    try {
        if constexpr (std::is_same_v<T, nlohmann::json>) value = Beaconlytics.FunctionRemoteConfigsGet(key, defaultValue);
        else value = Beaconlytics.FunctionRemoteConfigsGet(key, nlohmann::json(defaultValue));
    } catch (const std::exception&) {
        WarnRemoteConfigType(key, nlohmann::json());
        return defaultValue;
    }
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // Integers and integral floating-point numbers that fit T come through unchanged.
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(v);
        } else if (value.is_number_integer()) {
            const auto v = value.get<int64_t>();
            if (std::in_range<T>(v)) return static_cast<T>(v);
        } else if (value.is_number_float()) {
            const double v = value.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);  // first value past max
            const double lowest = std::is_signed_v<T> ? -limit : 0.0;
            if (std::isfinite(v) && v == std::trunc(v) && v >= lowest && v < limit) return static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number_integer() || value.is_number_unsigned()) {
            // Only when the integer comes back unchanged from T.
            if (value.is_number_unsigned()) {
                const auto i = value.get<uint64_t>();
                const T f = static_cast<T>(i);
                if (f < std::ldexp(T(1), 64) && static_cast<uint64_t>(f) == i) return f;
            } else {
                const auto i = value.get<int64_t>();
                const T f = static_cast<T>(i);
                if (std::fabs(f) < std::ldexp(T(1), 63) && static_cast<int64_t>(f) == i) return f;
            }
        } else if (value.is_number_float()) {
            const double v = value.get<double>();
            if (!std::isfinite(v) || std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(v);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string()) return value.get<std::string>();
    } else {
        static_assert(sizeof(T) == 0, "REMOTECONFIG_Get reads bool, integers, floating-point numbers, strings or JSON");
    }
    WarnRemoteConfigType(key, value);
    return defaultValue;
}

}  // namespace beacon
