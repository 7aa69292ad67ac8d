// Turns the purchase plug-in's reports into analytics: the first purchase of an installation, a
// purchase event for the analytics services and a monetization event for Beaconlytics. Inactive
// where the plug-in does not exist (this platform); the report handlers are public so that the
// plug-in (or a test) can call them.
//
// Privacy: tokens and signatures in a report never reach the log; outside development builds only
// the product is logged.
#pragma once

#include <string>

#include "engine/Component.h"
#include "platform/BeaconAndroidWrapperIap.h"
#include "sdk/BeaconTypes.h"

namespace beacon {

class BeaconPurchaseListener : public engine::Behaviour, public platform::BeaconAndroidWrapperIap::Listener {
public:
    static constexpr const char* CUSTOM_LABEL = "Beacon_Custom";
    static constexpr const char* MONETIZATION_LABEL = "Beacon_Monetization";

    // Main thread.
    void OnPurchaseSuccess(const std::string& purchaseData) override;
    void OnPurchaseFailure(const std::string& errorData) override;

    // A report as a parameter map; not a JSON object: logged, and an empty map.
    static Parameters ParseReport(const std::string& text);
    // What of a report may be logged: no token or signature, and only the product outside
    // development builds.
    static std::string LoggableReport(const std::string& text);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::BeaconAndroidWrapperIap* beaconAndroidWrapperIapInstance = nullptr;
};

}  // namespace beacon
