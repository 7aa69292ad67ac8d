// The AppsFlyer adapter: attribution. Initialises the service in the pipeline's attribution step,
// forwards its attribution callbacks to the Beaconlytics client and reports ad revenue.
//
// Implements: the attribution initialiser and ad-revenue slots, filled when created; initialisation
// with consent ("Gx9iMF__f"): the customer user id with consent, an anonymised user without; the
// dev key, conversion-data switch and debug switch of the SDK configuration; the four conversion
// and app-open callbacks, which arrive on the service's worker and are handed to the main thread
// before anything is logged or forwarded; the purchase-validation callback; ad revenue with its
// additional parameters. Attribution texts and validation info carry identifiers, so their text
// is logged in development builds only. Deliberately not: in-app events, deep links, the iOS app id.
//
// The adapter owns its service (platform::AppsFlyerService), reached through service().
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/AppsFlyerService.h"
#include "sdk/BeaconTypes.h"

namespace beacon {

class BeaconAppsFlyer : public engine::Behaviour, public IBeaconThirdPartySdk, public platform::IAppsFlyerConversionData {
public:
    static constexpr const char* DPS_TEMPLATE_ID = "Gx9iMF__f";

    BeaconAppsFlyer();
    ~BeaconAppsFlyer() override;

    std::string DpsTemplateIdOrName() const override { return DPS_TEMPLATE_ID; }
    // Device only.
    void Initialize(const PrivacyBundle& privacy) override;

    // Attribution callbacks. The service calls them on its worker; they carry the text over to
    // the main thread, which logs it and forwards it to Beacon::Beaconlytics.ActionAttributionChanged.
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
    // Main thread.
    void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo);

    // The facade's ad-revenue slot (the mediation adapter calls it on the main thread).
    void SendEvent_AD_REVENUE_MAXSDK(const std::string& monetizationNetwork, double eventRevenue, const std::string& adType,
                                     const std::string& adUnitId, const std::string& country,
                                     const std::string& placement, const std::string& revenueCurrency);
    void SendEvent_AD_REVENUE(const std::string& monetizationNetwork, platform::AppsFlyerMediationNetwork mediationNetwork,
                              double eventRevenue, const std::string& adType, const std::string& adUnitId,
                              const std::string& country, const std::string& placement,
                              const std::string& revenueCurrency);

    platform::AppsFlyerService& service() { return *service_; }
    bool hasConsent() const { return _hasConsent; }

    void OnCreate() override;
    void OnApplicationQuit() override;

private:
    // Worker thread: posts the callback to the main thread.
    void PostAttribution(const char* callback, const char* textName, const std::string& text);
    // Main thread.
    void OnAttribution(const std::string& callback, const std::string& textName, const std::string& text);
    void Log(const std::string& text) const;

    bool _hasConsent = false;
    std::string _devKey;
    std::string _appId;
    bool _appsflyerGetConversionData = true;
    engine::Ref<BeaconAppsFlyer> self_;  // set when created; only copied on the worker
    std::unique_ptr<platform::AppsFlyerService> service_;  // last: its worker stops before the rest goes
};

// Creates the adapter on a new child of `parent` named "BeaconAppsFlyer".
BeaconAppsFlyer& AddBeaconAppsFlyer(engine::GameObject& parent);

}  // namespace beacon
