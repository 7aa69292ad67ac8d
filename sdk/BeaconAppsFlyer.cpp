// BeaconAppsFlyer: initialisation, attribution callbacks on the main thread, ad revenue.
#include "sdk/BeaconAppsFlyer.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconAdapterText.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

// Connects the AppsFlyer service to the facade's attribution slots. Creation fills two slots: one
// initialises the service with the player's privacy choices, the other forwards mediation ad
// revenue to it. In the other direction, the service's attribution callbacks are posted to the
// main thread and passed on to the Beaconlytics slot. The posted jobs and both slots hold a
// reference to the adapter that they check before use, so a call arriving after its destruction
// does nothing.
BeaconAppsFlyer::BeaconAppsFlyer() : service_(std::make_unique<platform::AppsFlyerService>()) {}

BeaconAppsFlyer::~BeaconAppsFlyer() {
    // The worker may be inside a callback of this object: stop it before any member goes.
    service_.reset();
}

// Each of these slots holds a single function, so filling one replaces whatever was there. self_
// has to be set first because both lambdas copy it, as does every job posted later by
// PostAttribution.
void BeaconAppsFlyer::OnCreate() {
    self_ = engine::Ref<BeaconAppsFlyer>(this);
    Beacon::ActionAttributionInit = [self = self_](const PrivacyBundle& privacy) {
        if (BeaconAppsFlyer* adapter = self.Get()) adapter->Initialize(privacy);
    };
    Beacon::ActionAttributionAdRevenueEventMaxSdk = [self = self_](const std::string& monetizationNetwork, double revenue,
                                                                   const std::string& adType, const std::string& adUnitId,
                                                                   const std::string& country, const std::string& placement,
                                                                   const std::string& currency) {
        if (BeaconAppsFlyer* adapter = self.Get())
            adapter->SendEvent_AD_REVENUE_MAXSDK(monetizationNetwork, revenue, adType, adUnitId, country, placement, currency);
    };
}

void BeaconAppsFlyer::OnApplicationQuit() { service_->recorder().Flush(); }

void BeaconAppsFlyer::Log(const std::string& text) const { engine::Log::Info(name() + text); }

void BeaconAppsFlyer::Initialize(const PrivacyBundle& privacy) {
    if (!BeaconEnvironment::IsDevice()) return;
    Log(".Initialize start");
    // Read once per initialisation: the result decides below between a customer user id and an
    // anonymised user, and a later change of consent has no effect until this runs again.
    _hasConsent = privacy.getConsentByDpsTemplateIdOrName(DPS_TEMPLATE_ID);
    const BeaconConfigObject* config = Beacon::BeaconConfigObject;
    // Without a configuration the key is empty, conversion data is still requested and debug mode
    // stays off.
    _devKey = config ? config->appsflyer_devKey : std::string();
    _appId.clear();  // no app id on this platform
    _appsflyerGetConversionData = config ? config->appsflyer_getConversionData : true;
    // Passing null instead of this object leaves the service without a listener for conversion
    // data when the configuration turns it off.
    service_->InitSDK(_devKey, _appId, _appsflyerGetConversionData ? this : nullptr);
    service_->SetIsDebug(config && config->appsflyer_debugMode);
    // The identity choice comes before StartSDK so that the service starts with it already in
    // place. The user id is read from the bundle only when consent was given.
    if (_hasConsent) service_->SetCustomerUserId(privacy.getUserId());
    else service_->AnonymizeUser(true);
    Log(".Initialize AppsFlyer start");
    service_->StartSDK();
    Log(".Initialize AppsFlyer end");
    Log(".Initialize end");
}

void BeaconAppsFlyer::onConversionDataSuccess(const std::string& conversionData) {
    PostAttribution("onConversionDataSuccess", "conversionData", conversionData);
}

void BeaconAppsFlyer::onConversionDataFail(const std::string& error) {
    PostAttribution("onConversionDataFail", "error", error);
}

void BeaconAppsFlyer::onAppOpenAttribution(const std::string& attributionData) {
    PostAttribution("onAppOpenAttribution", "attributionData", attributionData);
}

void BeaconAppsFlyer::onAppOpenAttributionFailure(const std::string& error) {
    PostAttribution("onAppOpenAttributionFailure", "error", error);
}

void BeaconAppsFlyer::PostAttribution(const char* callback, const char* textName, const std::string& text) {
    // The names and the text are copied into the job because it runs later, when the caller's
    // strings may be gone.
    engine::MainThreadQueue::Post([self = self_, callback = std::string(callback), textName = std::string(textName), text] {
        if (BeaconAppsFlyer* adapter = self.Get()) adapter->OnAttribution(callback, textName, text);
    });
}

// Runs on the main thread, as the slot requires. For example, onConversionDataFail with text
// "timeout" reaches the slot as key "error", value "timeout", type "onConversionDataFail". Both
// failure callbacks use the key "error", so only the type tells them apart.
void BeaconAppsFlyer::OnAttribution(const std::string& callback, const std::string& textName, const std::string& text) {
    Log("." + callback + " " + textName + ": " + PersonalDataText(text));
    // The key names the callback; the receiver goes by the type.
    if (Beacon::Beaconlytics.ActionAttributionChanged) Beacon::Beaconlytics.ActionAttributionChanged(textName, text, callback);
}

void BeaconAppsFlyer::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
    Log(".didReceivePurchaseRevenueValidationInfo validationInfo: " + PersonalDataText(validationInfo));
    service_->AFLog("didReceivePurchaseRevenueValidationInfo", validationInfo);
}

void BeaconAppsFlyer::SendEvent_AD_REVENUE_MAXSDK(const std::string& monetizationNetwork, double eventRevenue,
                                                  const std::string& adType, const std::string& adUnitId,
                                                  const std::string& country, const std::string& placement,
                                                  const std::string& revenueCurrency) {
    // InvariantNumberText keeps the revenue readable in any locale: 0.0125 is logged as "0.0125",
    // never with a comma. The service gets the unformatted double.
    Log(fmt::format(".SendEvent_AD_REVENUE_MAXSDK monetizationNetwork: {}, eventRevenue: {}, adType: {}, adUnitId: {}, "
                    "country: {}, placement: {}, revenueCurrency: {}",
                    monetizationNetwork, InvariantNumberText(eventRevenue), adType, adUnitId, country, placement,
                    revenueCurrency));
    SendEvent_AD_REVENUE(monetizationNetwork, platform::AppsFlyerMediationNetwork::ApplovinMax, eventRevenue, adType,
                         adUnitId, country, placement, revenueCurrency);
}

// Most parameters are plain strings, so the compiler won't notice two of them swapped. Note that
// LogAdRevenue takes the currency before the revenue, the reverse of the order here.
void BeaconAppsFlyer::SendEvent_AD_REVENUE(const std::string& monetizationNetwork,
                                           platform::AppsFlyerMediationNetwork mediationNetwork, double eventRevenue,
                                           const std::string& adType, const std::string& adUnitId,
                                           const std::string& country, const std::string& placement,
                                           const std::string& revenueCurrency) {
    Log(".SendEvent_AD_REVENUE start");
    // Carries the details that LogAdRevenue has no argument of its own for.
    platform::AnalyticsRecord additional = platform::AnalyticsRecord::object();
    additional["country"] = country;
    additional["ad_unit"] = adUnitId;
    additional["ad_type"] = adType;
    additional["placement"] = placement;
    service_->LogAdRevenue(monetizationNetwork, mediationNetwork, revenueCurrency, eventRevenue, additional);
    Log(".SendEvent_AD_REVENUE end");
}

// The adapter gets its own child object under the parent; the returned reference is valid only
// while that object lives.
BeaconAppsFlyer& AddBeaconAppsFlyer(engine::GameObject& parent) {
    engine::GameObject& object = parent.scene().CreateObject("BeaconAppsFlyer", &parent.transform());
    return object.AddComponent<BeaconAppsFlyer>();
}

}  // namespace beacon
