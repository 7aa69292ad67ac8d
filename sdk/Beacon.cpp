// The facade's registry reset, the privacy bundle and the mediation operations: a minimal set of
// definitions so that the mediation adapter and the ads layer's provider run against the facade.
// The start-up pipeline, the analytics operations and the first-advertisement bookkeeping are not
// here.
#include "sdk/Beacon.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

void Beacon::AwakeImpl() {}

PrivacyBundle Beacon::MakePrivacyBundle() {
    PrivacyBundle bundle;
    bundle.getUserId = FuncPrivacyGetUserId ? FuncPrivacyGetUserId : [] { return std::string("-1"); };
    bundle.getConsentByDpsTemplateIdOrName = FuncPrivacyGetConsentByDpsTemplateIdOrName
                                                 ? FuncPrivacyGetConsentByDpsTemplateIdOrName
                                                 : [](const std::string&) { return false; };
    bundle.getCcpaFlag = FuncPrivacyGetCcpaFlag ? FuncPrivacyGetCcpaFlag : [] { return false; };
    bundle.getCoppaFlag = FuncPrivacyGetCoppaFlag ? FuncPrivacyGetCoppaFlag : [] { return false; };
    bundle.getAttFlag = FuncPrivacyGetAttFlag ? FuncPrivacyGetAttFlag : [] { return false; };
    if (Beacon* beacon = InstanceIfCreated()) bundle.transform = &beacon->gameObject().transform();
    return bundle;
}

void Beacon::ResetRegistry() {
    BeaconConfigObject = nullptr;
    BeaconCache = nullptr;
    for (StepEvent* event : {&OnSdkInitializationStart, &OnPrivacyInitializationStart, &OnPrivacyGdprStart,
                             &OnPrivacyGdprEnd, &OnPrivacyAttStart, &OnPrivacyAttEnd, &OnPrivacyInitializationEnd,
                             &OnSocialsInitializationStart, &OnSocialsInitializationEnd,
                             &OnBeaconlyticsInitializationStart, &OnRemoteConfigInitializationStart,
                             &OnRemoteConfigInitializationEnd, &OnBeaconlyticsInitializationEnd,
                             &OnAnalyticsInitializationStart, &OnAnalyticsInitializationEnd,
                             &OnAttributionInitializationStart, &OnAttributionInitializationEnd,
                             &OnMediationInitializationStart, &OnMediationInitializationEnd, &OnSdkInitializationEnd})
        event->Clear();
    StopwatchDictionary = {};
    FuncPrivacyGdpr = nullptr;
    FuncPrivacyAtt = nullptr;
    FuncPrivacyGetConsentByDpsTemplateIdOrName = nullptr;
    FuncPrivacyGetUserId = nullptr;
    FuncPrivacyGetCcpaFlag = nullptr;
    FuncPrivacyGetCoppaFlag = nullptr;
    FuncPrivacyGetAttFlag = nullptr;
    ActionsSocialsInit.Clear();
    Beaconlytics.ActionAnalyticsInitBeaconlyticsAsync = nullptr;
    Beaconlytics.FunctionRemoteConfigsRefresh = nullptr;
    Beaconlytics.FunctionRemoteConfigsGet = nullptr;
    Beaconlytics.ActionAdRevenueEarned = nullptr;
    Beaconlytics.ActionAdDisplaySuccess = nullptr;
    Beaconlytics.ActionAdDisplayFail = nullptr;
    Beaconlytics.ActionAttributionChanged = nullptr;
    Beaconlytics.ActionPerformanceMetrics = nullptr;
    Beaconlytics.ActionPurchase = nullptr;
    Beaconlytics.ActionSessionTimeout = nullptr;
    Beaconlytics.ActionOnSessionRestart.Clear();
    ActionsAnalyticsInit.Clear();
    ActionsAnalyticsInitAsync.clear();
    ActionAttributionInit = nullptr;
    ActionAttributionAdRevenueEventMaxSdk = nullptr;
    ActionMediationInit = nullptr;
    ActionMediationInitAsync = nullptr;
    ActionMediationShowBanner = nullptr;
    ActionMediationDestroyBanner = nullptr;
    ActionMediationHasInterstitial = nullptr;
    ActionMediationShowInterstitial = nullptr;
    ActionMediationHasRewarded = nullptr;
    ActionMediationShowRewarded = nullptr;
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

// ---- Mediation ------------------------------------------------------------------------------------

void Beacon::MEDIATION_ShowBanner() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    const std::string& name = gameObject().name();
    engine::Log::Info(name + ".MEDIATION_ShowBanner start");
    if (ActionMediationShowBanner) ActionMediationShowBanner();
    engine::Log::Info(name + ".MEDIATION_ShowBanner end");
}

void Beacon::MEDIATION_DestroyBanner() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    const std::string& name = gameObject().name();
    engine::Log::Info(name + ".MEDIATION_DestroyBanner start");
    if (ActionMediationDestroyBanner) ActionMediationDestroyBanner();
    engine::Log::Info(name + ".MEDIATION_DestroyBanner end");
}

void Beacon::MEDIATION_HasInterstitial(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    const std::string& name = gameObject().name();
    engine::Log::Info(name + ".MEDIATION_HasInterstitial start");
    if (ActionMediationHasInterstitial) ActionMediationHasInterstitial(std::move(onSuccess), std::move(onFail));
    engine::Log::Info(name + ".MEDIATION_HasInterstitial end");
}

void Beacon::MEDIATION_ShowInterstitial(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    const std::string& name = gameObject().name();
    engine::Log::Info(name + ".MEDIATION_ShowInterstitial start");
    if (ActionMediationShowInterstitial) ActionMediationShowInterstitial(std::move(onSuccess), std::move(onFail));
    engine::Log::Info(name + ".MEDIATION_ShowInterstitial end");
}

void Beacon::MEDIATION_HasRewarded(SuccessCallback onSuccess, FailCallback onFail) {
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    const std::string& name = gameObject().name();
    engine::Log::Info(name + ".MEDIATION_HasRewarded start");
    if (ActionMediationHasRewarded) ActionMediationHasRewarded(std::move(onSuccess), std::move(onFail));
    engine::Log::Info(name + ".MEDIATION_HasRewarded end");
}

void Beacon::MEDIATION_ShowRewarded(const std::string& placement, SuccessCallback onSuccess, FailCallback onFail) {
    const std::string& name = gameObject().name();
    if (placement.empty()) {
        const std::string error = name +
            ".MEDIATION_ShowRewarded: placement is null or empty. Provide a meaningful and accurate placement identifier";
        engine::Log::Error(error);
        if (onFail) onFail(error);
        return;
    }
    if (BeaconEnvironment::IsDevelopmentHost()) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Log::Info(name + ".MEDIATION_ShowRewarded start, placement: " + placement);
    if (ActionMediationShowRewarded) ActionMediationShowRewarded(placement, std::move(onSuccess), std::move(onFail));
    engine::Log::Info(name + ".MEDIATION_ShowRewarded end");
}

}  // namespace beacon
