// The facade: the registry's housekeeping, the start-up pipeline and the game-facing operations.
#include "sdk/Beacon.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "sdk/BeaconCache.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/GameEconomyEventsClass.h"
#include "sdk/ProgressionEventsClass.h"

namespace beacon {

namespace {

// Runs the SDK's start-up as one coroutine of nested, timed steps and passes the game's analytics
// and ad calls to adapters registered in slots. AwakeImpl starts PipelineRoutine, which goes
// through privacy, socials, Beaconlytics with remote config, analytics, attribution and mediation
// in that order, with HandleInitializationStep raising the events around each. RunBounded limits
// how long an asynchronous service can hold up the sequence. An adapter has to fill its slot
// before its step runs, and the slots are emptied when the facade is destroyed. On a development
// host the game-facing calls skip the adapters.
constexpr float STEP_WAIT_SECONDS = 0.1f;
constexpr float DEFAULT_STEP_TIMEOUT_SECONDS = 15.0f;
constexpr const char* DEBUG_NAME = "Beacon";

// Indexed by LoadingDictionaryKey's number.
constexpr LoadingEntry LOADING_DICTIONARY[LOADING_DICTIONARY_SIZE] = {
    {5, "Initialization - Start"}, {10, "Privacy - Start"},      {15, "Privacy - GDPR - Start"},
    {20, "Privacy - GDPR - End"},  {25, "Privacy - ATT - Start"}, {30, "Privacy - ATT - End"},
    {35, "Privacy - End"},         {40, "Socials - Start"},      {45, "Socials - End"},
    {50, "Beaconlytics - Start"},  {65, "Beaconlytics - End"},   {55, "Remote Config - Start"},
    {60, "Remote Config - End"},   {70, "Analytics - Start"},    {75, "Analytics - End"},
    {80, "Attribution - Start"},   {85, "Attribution - End"},    {90, "Mediation - Start"},
    {95, "Mediation - End"},       {100, "Initialization - End"},
};

// Progress and text both come from the key's table entry, so {10, "Privacy - Start"} reaches the
// listeners as 10 and that text.
void RaiseStep(StepEvent& event, LoadingDictionaryKey key) {
    const LoadingEntry& entry = Beacon::LoadingDictionary(key);
    event.Raise(entry.Progress, std::string(entry.Description));
}

// A float in a log line, the same on every machine and locale: shortest round-trip digits.
std::string InvariantText(float value) {
    // NaN and the infinities are spelled out by hand because fmt would write them as nan and inf.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The float is formatted as a float, so 0.1f reads 0.1 and not the longer digits it would have
    // as a double.
    return fmt::format("{}", value);
}

// Calls `initialiser`, logging (instead of passing on) whatever it throws.
template <class F, class... Args>
auto Guarded(const std::string& where, const F& initialiser, Args&&... args) -> decltype(initialiser(args...)) {
    try {
        // Only the call itself is covered. An asynchronous initialiser has handed back its Routine
        // by the time this returns, so what happens while that routine runs is outside this try.
        return initialiser(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{}: the initialiser threw: {}; the start-up goes on", where, e.what()));
    } catch (...) {
        engine::Log::Error(fmt::format("{}: the initialiser threw; the start-up goes on", where));
    }
    // Reached only after a throw: the caller gets a default-constructed result, which is a default
    // Routine for an asynchronous initialiser and nothing for a void one.
    return decltype(initialiser(args...))();
}

}  // namespace

// ---- Registry --------------------------------------------------------------------------------------

std::array<StepEvent*, LOADING_DICTIONARY_SIZE> Beacon::StepEventsInOrder() {
    // Listed in the order the pipeline raises them, along which the progress climbs from 5 to 100.
    // Remote config stands between the start and end of Beaconlytics because it runs nested inside
    // that step; the table, which goes by key number, places the Beaconlytics end before it.
    return {&OnSdkInitializationStart,        &OnPrivacyInitializationStart,     &OnPrivacyGdprStart,
            &OnPrivacyGdprEnd,                &OnPrivacyAttStart,                &OnPrivacyAttEnd,
            &OnPrivacyInitializationEnd,      &OnSocialsInitializationStart,     &OnSocialsInitializationEnd,
            &OnBeaconlyticsInitializationStart, &OnRemoteConfigInitializationStart, &OnRemoteConfigInitializationEnd,
            &OnBeaconlyticsInitializationEnd, &OnAnalyticsInitializationStart,   &OnAnalyticsInitializationEnd,
            &OnAttributionInitializationStart, &OnAttributionInitializationEnd,  &OnMediationInitializationStart,
            &OnMediationInitializationEnd,    &OnSdkInitializationEnd};
}

const LoadingEntry& Beacon::LoadingDictionary(LoadingDictionaryKey key) {
    // The key's number is the index, so a new key needs its table entry at the same position.
    return LOADING_DICTIONARY[static_cast<int>(key)];
}

// Fills the bundle so that an adapter can call these five functions without testing them: an
// unregistered slot is replaced by a default, "-1" for the user id and false for consent and the
// flags. A new bundle is built for each use, so what an earlier step registered reaches the later
// ones.
PrivacyBundle Beacon::MakePrivacyBundle() {
    PrivacyBundle bundle;
    bundle.getUserId = FuncPrivacyGetUserId ? FuncPrivacyGetUserId : [] { return std::string("-1"); };
    bundle.getConsentByDpsTemplateIdOrName = FuncPrivacyGetConsentByDpsTemplateIdOrName
                                                 ? FuncPrivacyGetConsentByDpsTemplateIdOrName
                                                 : [](const std::string&) { return false; };
    const auto no = [] { return false; };
    bundle.getCcpaFlag = FuncPrivacyGetCcpaFlag ? FuncPrivacyGetCcpaFlag : no;
    bundle.getCoppaFlag = FuncPrivacyGetCoppaFlag ? FuncPrivacyGetCoppaFlag : no;
    bundle.getAttFlag = FuncPrivacyGetAttFlag ? FuncPrivacyGetAttFlag : no;
    // Filled only while a facade exists; otherwise the bundle keeps its own default.
    if (Beacon* facade = InstanceIfCreated()) bundle.transform = &facade->transform();
    return bundle;
}

// Puts the registry back to its empty state. A new slot or event needs its own line here, or its
// adapter would stay registered after the facade is gone and be called in the next run.
void Beacon::ResetRegistry() {
    BeaconConfigObject = nullptr;
    BeaconCache = nullptr;
    // Step events are cleared through the ordered list, so one left out of that list would keep
    // its listeners.
    for (StepEvent* event : StepEventsInOrder()) event->Clear();
    StopwatchDictionary = {};
    FuncPrivacyGdpr = {};
    FuncPrivacyAtt = {};
    FuncPrivacyGetConsentByDpsTemplateIdOrName = {};
    FuncPrivacyGetUserId = {};
    FuncPrivacyGetCcpaFlag = {};
    FuncPrivacyGetCoppaFlag = {};
    FuncPrivacyGetAttFlag = {};
    // Left true, this would stop the GDPR step of a later run from timing out, since RunBounded
    // moves the deadline for as long as it is set.
    PrivacyDialogWaitingForPlayer = false;
    ActionsSocialsInit.Clear();
    Beaconlytics = BeaconlyticsSlots{};
    ActionsAnalyticsInit.Clear();
    ActionsAnalyticsInitAsync.clear();
    ActionAttributionInit = {};
    ActionAttributionAdRevenueEventMaxSdk = {};
    ActionMediationInit = {};
    ActionMediationInitAsync = {};
    ActionMediationShowBanner = {};
    ActionMediationDestroyBanner = {};
    ActionMediationHasInterstitial = {};
    ActionMediationShowInterstitial = {};
    ActionMediationHasRewarded = {};
    ActionMediationShowRewarded = {};
    ActionsAnalyticsCustomEvent.Clear();
    ActionsAnalyticsCustomEventDictionary.Clear();
    ActionsAnalyticsLevelStart.Clear();
    ActionsAnalyticsLevelComplete.Clear();
    ActionsAnalyticsLevelFail.Clear();
    ActionsAnalyticsMinutePlayed.Clear();
    ActionsAnalyticsTutorialStart.Clear();
    ActionsAnalyticsTutorialComplete.Clear();
    ActionsAnalyticsFirstInterstitial.Clear();
    ActionsAnalyticsFirstBanner.Clear();
    ActionsAnalyticsFirstRewarded.Clear();
    ActionsAnalyticsFirstPurchase.Clear();
    ActionsAnalyticsAreaUnlocked.Clear();
    ActionsAnalyticsCharacterUnlocked.Clear();
    ActionsAnalyticsFeatureUnlocked.Clear();
    ActionsAnalyticsGameEconomy.Clear();
    ActionsAnalyticsAdDisplay.Clear();
    ActionsAnalyticsPurchase.Clear();
    ActionsAppEnteredBackground.Clear();
    ActionsAppBecameActive.Clear();
}

// ---- Instance --------------------------------------------------------------------------------------

ProgressionEventsClass& Beacon::ANALYTICS_ProgressionEvents() {
    // Built at the first call and kept until the program ends; ResetRegistry does not touch it.
    static ProgressionEventsClass events(DEBUG_NAME);
    return events;
}

GameEconomyEventsClass& Beacon::ANALYTICS_GameEconomyEvents() {
    static GameEconomyEventsClass events(DEBUG_NAME);
    return events;
}

const std::string& Beacon::LogName() const { return gameObject().name(); }

float Beacon::StepTimeoutSeconds() const {
    // A configured 8 gives 8 s; zero, a negative value or a missing config object gives the
    // default of 15 s.
    const float configured = BeaconConfigObject ? BeaconConfigObject->pipeline_stepTimeoutSeconds : 0.0f;
    return configured > 0 ? configured : DEFAULT_STEP_TIMEOUT_SECONDS;
}

void Beacon::AwakeImpl() {
    engine::Log::Info(LogName() + ".AwakeImpl Initializing Beacon SDK");
    // The start-up goes on as a routine over many frames after this method has returned, so code
    // that needs the SDK ready has to wait for `Initialized` or the end event.
    StartRoutine(PipelineRoutine());
}

// A duplicate facade is not the current instance, so destroying it leaves the adapters of the real
// one registered.
void Beacon::OnDestroy() {
    // The adapters registered with this run's facade go with it; a later run starts empty.
    if (InstanceIfCreated() == this) ResetRegistry();
}

// ---- Pipeline --------------------------------------------------------------------------------------

engine::Routine Beacon::HandleInitializationStep(const char* stepName, engine::Routine routine,
                                                 StepEvent& actionStart, StepEvent& actionEnd,
                                                 LoadingDictionaryKey loadingDictionaryKeyStart,
                                                 LoadingDictionaryKey loadingDictionaryKeyEnd,
                                                 StopwatchDictionaryKey stopwatchDictionaryKey) {
    engine::Log::Info(fmt::format("{}.{} start", LogName(), stepName));
    RaiseStep(actionStart, loadingDictionaryKeyStart);
    // The routine yields between the start event and the body, so frames can pass with whatever
    // the listeners changed before the step's work begins.
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // Real time of the frames (stepped exactly when headless), in milliseconds.
    const double started = engine::Time::unscaledTime();
    // The body may itself await further steps, which is how the nesting comes about: their events
    // are raised between this step's start and end.
    co_await routine;
    // Rounded to whole milliseconds: 1.2346 s is stored as 1235. The two waits of this step lie
    // outside the measurement, but an outer step includes its nested steps and their waits, so
    // adding up the entries counts that time twice.
    StopwatchDictionary[static_cast<size_t>(stopwatchDictionaryKey)] =
        std::llround((engine::Time::unscaledTime() - started) * 1000.0);
    engine::Log::Info(fmt::format("{}.{} end", LogName(), stepName));
    RaiseStep(actionEnd, loadingDictionaryKeyEnd);
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
}

// Starts the service's routine beside the pipeline instead of awaiting it directly, so that it can
// be abandoned at a deadline. The method then polls until the routine ends or the time is up, and
// in both cases returns normally so that the next step can run.
engine::Routine Beacon::RunBounded(const char* stepName, engine::Routine routine, bool waitsForPlayer) {
    engine::RoutineHandle handle = StartRoutine(std::move(routine));
    // A routine that came to its end while being started leaves nothing to wait for.
    if (!handle.IsRunning()) co_return;
    const float timeout = StepTimeoutSeconds();
    double deadline = engine::Time::unscaledTime() + timeout;
    // Capturing by reference works here because the locals live in this coroutine's frame, which
    // stays in place while the wait is pending.
    co_await engine::WaitUntil([&] {
        if (!handle.IsRunning()) return true;
        if (waitsForPlayer && PrivacyDialogWaitingForPlayer) {
            // Time spent in the dialog does not count. With a timeout of 15 s and a dialog last
            // seen open at 40 s, the service has until 55 s to finish.
            deadline = engine::Time::unscaledTime() + timeout;
            return false;
        }
        // The small allowance absorbs rounding in the summed frame times; without it a frame meant
        // to land exactly on the deadline could fall just short and cost one more frame.
        return engine::Time::unscaledTime() + 1e-9 >= deadline;
    });
    // The wait ends for either reason, so this check separates a finished service from one that
    // has to be stopped and reported.
    if (!handle.IsRunning()) co_return;
    StopRoutine(handle);
    engine::Log::Warning(fmt::format("{}.{}: the service's initialisation did not finish within {} s; step skipped, the "
                                     "start-up goes on",
                                     LogName(), stepName, timeout));
}

engine::Routine Beacon::PipelineRoutine() {
    // The whole start-up is a step like the others, so its events frame all the nested ones: 5 is
    // raised first and 100 last.
    co_await HandleInitializationStep("Initialize", InitializeBody(), OnSdkInitializationStart, OnSdkInitializationEnd,
                                      LoadingDictionaryKey::InitializationStart, LoadingDictionaryKey::InitializationEnd,
                                      StopwatchDictionaryKey::Initialization);
}

engine::Routine Beacon::InitializeBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // Privacy goes ahead of the service steps because the bundles those hand to their adapters
    // read the consent and flags through the privacy slots.
    co_await HandleInitializationStep("HandlePrivacy", PrivacyBody(), OnPrivacyInitializationStart,
                                      OnPrivacyInitializationEnd, LoadingDictionaryKey::PrivacyStart,
                                      LoadingDictionaryKey::PrivacyEnd, StopwatchDictionaryKey::Privacy);
    co_await HandleInitializationStep("HandleSocials", SocialsBody(), OnSocialsInitializationStart,
                                      OnSocialsInitializationEnd, LoadingDictionaryKey::SocialsStart,
                                      LoadingDictionaryKey::SocialsEnd, StopwatchDictionaryKey::Socials);
    co_await HandleInitializationStep("HandleBeaconlytics", BeaconlyticsBody(), OnBeaconlyticsInitializationStart,
                                      OnBeaconlyticsInitializationEnd, LoadingDictionaryKey::BeaconlyticsStart,
                                      LoadingDictionaryKey::BeaconlyticsEnd, StopwatchDictionaryKey::Beaconlytics);
    co_await HandleInitializationStep("HandleAnalytics", AnalyticsBody(), OnAnalyticsInitializationStart,
                                      OnAnalyticsInitializationEnd, LoadingDictionaryKey::AnalyticsStart,
                                      LoadingDictionaryKey::AnalyticsEnd, StopwatchDictionaryKey::Analytics);
    co_await HandleInitializationStep("HandleAttribution", AttributionBody(), OnAttributionInitializationStart,
                                      OnAttributionInitializationEnd, LoadingDictionaryKey::AttributionStart,
                                      LoadingDictionaryKey::AttributionEnd, StopwatchDictionaryKey::Attribution);
    co_await HandleInitializationStep("HandleMediation", MediationBody(), OnMediationInitializationStart,
                                      OnMediationInitializationEnd, LoadingDictionaryKey::MediationStart,
                                      LoadingDictionaryKey::MediationEnd, StopwatchDictionaryKey::Mediation);
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // Set inside the body, so listeners of OnSdkInitializationEnd, which is raised after the body
    // returns, already see it as true.
    Initialized = true;
}

engine::Routine Beacon::PrivacyBody() {
    co_await HandleInitializationStep("HandlePrivacyGdpr", PrivacyGdprBody(), OnPrivacyGdprStart, OnPrivacyGdprEnd,
                                      LoadingDictionaryKey::PrivacyGdprStart, LoadingDictionaryKey::PrivacyGdprEnd,
                                      StopwatchDictionaryKey::PrivacyGdpr);
    // The events are raised although the body is only a wait, so the progress passes through 25
    // and 30 here too.
    co_await HandleInitializationStep("HandlePrivacyAtt", PrivacyAttBody(), OnPrivacyAttStart, OnPrivacyAttEnd,
                                      LoadingDictionaryKey::PrivacyAttStart, LoadingDictionaryKey::PrivacyAttEnd,
                                      StopwatchDictionaryKey::PrivacyAtt);
}

engine::Routine Beacon::PrivacyGdprBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // Returning early skips only the service; the surrounding step still records its time and
    // raises its end event.
    if (!BeaconEnvironment::IsDevice() || !FuncPrivacyGdpr) co_return;
    const std::string where = LogName() + ".HandlePrivacyGdpr";
    // The final true lets an open privacy dialog hold back the deadline; no other call in the
    // pipeline passes it.
    co_await RunBounded("HandlePrivacyGdpr", Guarded(where, FuncPrivacyGdpr, &transform()), true);
}

engine::Routine Beacon::PrivacyAttBody() {
    // No tracking-authorisation prompt on this platform.
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
}

engine::Routine Beacon::SocialsBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // The handlers are called but not awaited, so work that one of them continues later runs
    // alongside the following steps.
    if (BeaconEnvironment::IsDevice()) ActionsSocialsInit.Raise(MakePrivacyBundle());
}

engine::Routine Beacon::BeaconlyticsBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    if (BeaconEnvironment::IsDevice() && Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync) {
        const std::string where = LogName() + ".HandleBeaconlytics";
        // A service that throws or runs out of time only ends this wait; the remote config step
        // below follows in either case.
        co_await RunBounded("HandleBeaconlytics",
                            Guarded(where, Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync, MakePrivacyBundle()));
    }
    // Outside the condition above, so its events are raised even without an adapter, giving the
    // progress 50, 55, 60, 65.
    co_await HandleInitializationStep("HandleRemoteConfigs", RemoteConfigsBody(), OnRemoteConfigInitializationStart,
                                      OnRemoteConfigInitializationEnd, LoadingDictionaryKey::RemoteConfigStart,
                                      LoadingDictionaryKey::RemoteConfigEnd, StopwatchDictionaryKey::RemoteConfig);
}

engine::Routine Beacon::RemoteConfigsBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    if (!BeaconEnvironment::IsDevice() || !Beaconlytics.FunctionRemoteConfigsRefresh) co_return;
    const std::string where = LogName() + ".HandleRemoteConfigs";
    // Unlike the other asynchronous services, the refresh is given no privacy bundle.
    co_await RunBounded("HandleRemoteConfigs", Guarded(where, Beaconlytics.FunctionRemoteConfigsRefresh));
}

engine::Routine Beacon::AnalyticsBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    if (!BeaconEnvironment::IsDevice()) co_return;
    // The list is raised as one (each handler is guarded), then waits once per handler.
    const size_t synchronous = ActionsAnalyticsInit.HandlerCount();
    ActionsAnalyticsInit.Raise(MakePrivacyBundle());
    for (size_t i = 0; i < synchronous; ++i) co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // The loop is suspended between entries, and an element added to the member meanwhile could
    // move its storage and invalidate the iteration. An adapter registered after this copy is not
    // started by this loop.
    const std::vector<PrivacyRoutine> asynchronous = ActionsAnalyticsInitAsync;  // an adapter may register meanwhile
    const std::string where = LogName() + ".HandleAnalytics";
    for (const PrivacyRoutine& initialiser : asynchronous) {
        // The initialisers run one after another, each with a full timeout of its own: three that
        // stall at 15 s hold this step for about 45 s. An empty entry is skipped but still takes
        // the short wait below.
        if (initialiser) co_await RunBounded("HandleAnalytics", Guarded(where, initialiser, MakePrivacyBundle()));
        co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    }
}

engine::Routine Beacon::AttributionBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    // A plain call with no deadline: the pipeline goes on only once the adapter returns, so long
    // work has to be moved elsewhere by the adapter.
    if (BeaconEnvironment::IsDevice() && ActionAttributionInit)
        Guarded(LogName() + ".HandleAttribution", ActionAttributionInit, MakePrivacyBundle());
}

engine::Routine Beacon::MediationBody() {
    co_await engine::WaitSeconds(STEP_WAIT_SECONDS);
    if (!BeaconEnvironment::IsDevice()) co_return;
    const std::string where = LogName() + ".HandleMediation";
    // The two slots are independent. When both are filled both run, the synchronous one first.
    if (ActionMediationInit) Guarded(where, ActionMediationInit, MakePrivacyBundle());
    if (ActionMediationInitAsync)
        co_await RunBounded("HandleMediation", Guarded(where, ActionMediationInitAsync, MakePrivacyBundle()));
}

// ---- Game-facing operations ----------------------------------------------------------------------

void Beacon::ANALYTICS_CustomEvent(const std::string& key, float value) {
    // On a development host the event is dropped before anything is logged or raised.
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    engine::Log::Info(fmt::format("{}.ANALYTICS_CustomEvent start key: {} , value: {}", LogName(), key,
                                  InvariantText(value)));
    ActionsAnalyticsCustomEvent.Raise(key, value);
    engine::Log::Info(LogName() + ".ANALYTICS_CustomEvent end");
}

void Beacon::ANALYTICS_CustomEvent(const std::string& key, const Parameters& parameters) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    engine::Log::Info(fmt::format("{}.ANALYTICS_CustomEvent start key: {} , parameters: {}", LogName(), key,
                                  parameters.dump()));
    // This is a different event from the one for single values, so an adapter that wants both
    // kinds of custom event has to subscribe to both.
    ActionsAnalyticsCustomEventDictionary.Raise(key, parameters);
    engine::Log::Info(LogName() + ".ANALYTICS_CustomEvent end");
}

void Beacon::MEDIATION_ShowBanner() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    engine::Log::Info(LogName() + ".MEDIATION_ShowBanner start");
    // A banner request has no callbacks, so without an adapter the caller gets no sign that
    // nothing was shown.
    if (ActionMediationShowBanner) ActionMediationShowBanner();
    engine::Log::Info(LogName() + ".MEDIATION_ShowBanner end");
}

void Beacon::MEDIATION_DestroyBanner() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    engine::Log::Info(LogName() + ".MEDIATION_DestroyBanner start");
    if (ActionMediationDestroyBanner) ActionMediationDestroyBanner();
    engine::Log::Info(LogName() + ".MEDIATION_DestroyBanner end");
}

namespace {

// Callers may leave out either callback; the adapter always gets two it can call.
SuccessCallback OrNothing(SuccessCallback onSuccess) {
    return onSuccess ? std::move(onSuccess) : SuccessCallback([] {});
}
FailCallback OrNothing(FailCallback onFail) {
    return onFail ? std::move(onFail) : FailCallback([](const std::string&) {});
}

// Without a mediation adapter a request is answered at once with a failure, so that a caller
// waiting for the answer is never left waiting.
void CallMediation(const std::function<void(SuccessCallback, FailCallback)>& slot, SuccessCallback onSuccess,
                   FailCallback onFail) {
    if (slot) {
        slot(OrNothing(std::move(onSuccess)), OrNothing(std::move(onFail)));
        return;
    }
    // The answer arrives before the request returns, so a caller has to have its own state ready
    // before asking. The success callback is dropped without being called.
    if (onFail) onFail("no mediation adapter is registered");
}

}  // namespace

void Beacon::MEDIATION_HasInterstitial(SuccessCallback onSuccess, FailCallback onFail) {
    // A development host answers with success at once and without an adapter, so the game's code
    // after an ad can run there.
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info(LogName() + ".MEDIATION_HasInterstitial start");
    CallMediation(ActionMediationHasInterstitial, std::move(onSuccess), std::move(onFail));
    engine::Log::Info(LogName() + ".MEDIATION_HasInterstitial end");
}

void Beacon::MEDIATION_ShowInterstitial(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    // A missing cache costs only the bookkeeping; the request below is still made.
    if (!BeaconCache) {
        engine::Log::Warning(LogName() + ".MEDIATION_ShowInterstitial: no BeaconCache; the first-interstitial "
                                         "bookkeeping is skipped");
    } else if (!BeaconCache->HasInterstitialShowed()) {
        // Set before the event is raised, so a handler that asks for another interstitial does not
        // cause a second first-interstitial event.
        BeaconCache->SetHasInterstitialShowed(true);
        ANALYTICS_ProgressionEvents().ANALYTICS_FirstInterstitial();
    }
    engine::Log::Info(LogName() + ".MEDIATION_ShowInterstitial start");
    CallMediation(ActionMediationShowInterstitial, std::move(onSuccess), std::move(onFail));
    engine::Log::Info(LogName() + ".MEDIATION_ShowInterstitial end");
}

void Beacon::MEDIATION_HasRewarded(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info(LogName() + ".MEDIATION_HasRewarded start");
    CallMediation(ActionMediationHasRewarded, std::move(onSuccess), std::move(onFail));
    engine::Log::Info(LogName() + ".MEDIATION_HasRewarded end");
}

void Beacon::MEDIATION_ShowRewarded(const std::string& placement, SuccessCallback onSuccess, FailCallback onFail) {
    // Tested before the development host check, so an empty placement fails there too instead of
    // being answered with success.
    if (placement.empty()) {
        const std::string error = LogName() +
                                  ".MEDIATION_ShowRewarded: placement is null or empty. Provide a meaningful and "
                                  "accurate placement identifier";
        engine::Log::Error(error);
        if (onFail) onFail(error);
        return;
    }
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    if (!BeaconCache) {
        engine::Log::Warning(LogName() + ".MEDIATION_ShowRewarded: no BeaconCache; the first-rewarded bookkeeping is "
                                         "skipped");
    } else if (!BeaconCache->HasRewardedShowed()) {
        BeaconCache->SetHasRewardedShowed(true);
        // The event carries the placement of this first request; later placements do not raise it
        // again while the cache keeps the flag.
        ANALYTICS_ProgressionEvents().ANALYTICS_FirstRewarded(placement);
    }
    engine::Log::Info(LogName() + ".MEDIATION_ShowRewarded start, placement: " + placement);
    // This slot takes the placement as well, so CallMediation does not fit its signature. The same
    // rules are applied by hand: the adapter gets two callable callbacks, and without an adapter
    // the failure is reported at once.
    if (ActionMediationShowRewarded)
        ActionMediationShowRewarded(placement, OrNothing(std::move(onSuccess)), OrNothing(std::move(onFail)));
    else if (onFail) onFail("no mediation adapter is registered");
    engine::Log::Info(LogName() + ".MEDIATION_ShowRewarded end");
}

// Only logs; using the default is up to the caller. It works without a facade too, with a fixed
// name in the message, and reports the kind of JSON value and not its content, so a remote "abc"
// appears as string.
void Beacon::WarnRemoteConfigType(const std::string& key, const nlohmann::json& value) {
    const std::string name = InstanceIfCreated() ? InstanceIfCreated()->LogName() : std::string("Beacon");
    engine::Log::Warning(fmt::format("{}.REMOTECONFIG_Get: the remote value of \"{}\" ({}) cannot be read as the "
                                     "requested type without loss; the default is used",
                                     name, key, value.type_name()));
}

}  // namespace beacon
