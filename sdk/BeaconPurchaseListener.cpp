// Purchase reports into analytics.
#include "sdk/BeaconPurchaseListener.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/Log.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconCache.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/ProgressionEventsClass.h"

namespace beacon {

namespace {

// Receives purchase reports as JSON text and forwards them in two forms: a text label with the
// product for ActionsAnalyticsPurchase, and the parsed report for Beaconlytics. OnStart registers
// the listener with the plug-in and OnDestroy withdraws it. Each handler parses the text twice,
// through LoggableReport for the log and ParseReport for the events, so filtering the log line
// leaves the event parameters unchanged. Field names are matched without regard to case, so
// "purchaseToken" counts as secret.
bool IsSecretField(std::string name) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("token") != std::string::npos || name.find("signature") != std::string::npos;
}

// The "productId" member as text; `absent` when there is none.
std::string ProductId(const Parameters& report, const char* absent, bool stringsOnly) {
    const auto it = report.find("productId");
    if (it == report.end() || it->is_null()) return absent;
    if (it->is_string()) return it->get<std::string>();
    // A number such as 42 gives `absent` when only strings are accepted and the text "42"
    // otherwise.
    return stringsOnly ? std::string(absent) : it->dump();
}

}  // namespace

void BeaconPurchaseListener::OnStart() {
    beaconAndroidWrapperIapInstance = platform::BeaconAndroidWrapperIap::getInstance();
    if (!beaconAndroidWrapperIapInstance) return;
    beaconAndroidWrapperIapInstance->initializePlugin(this);
    engine::Log::Info("BeaconPurchaseListener : the purchase plug-in was initialised");
}

void BeaconPurchaseListener::OnDestroy() {
    // The plug-in was given a pointer to this object, so it is replaced by null before the object
    // goes away.
    if (beaconAndroidWrapperIapInstance) beaconAndroidWrapperIapInstance->initializePlugin(nullptr);
}

Parameters BeaconPurchaseListener::ParseReport(const std::string& text) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which fails
    // the object test just as an array or a number does.
    Parameters parsed = Parameters::parse(text, nullptr, false);
    if (parsed.is_object()) return parsed;
    engine::Log::Warning(fmt::format("BeaconPurchaseListener : the report is not a JSON object ({} characters); "
                                     "read as empty",
                                     text.size()));
    return Parameters::object();
}

std::string BeaconPurchaseListener::LoggableReport(const std::string& text) {
    Parameters parsed = Parameters::parse(text, nullptr, false);
    // Text that cannot be split into fields cannot be filtered either, so only its length is
    // logged.
    if (!parsed.is_object()) return fmt::format("(not a JSON object, {} characters)", text.size());
    if (!BeaconEnvironment::IsDevelopmentBuild()) {
        Parameters product = Parameters::object();
        // A report with a product "gems" and a price is logged as {"productId":"gems"}; one
        // without a product as {}.
        if (parsed.contains("productId")) product["productId"] = parsed["productId"];
        return product.dump();
    }
    Parameters safe = Parameters::object();
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        if (!IsSecretField(it.key())) safe[it.key()] = it.value();
    return safe.dump();
}

void BeaconPurchaseListener::OnPurchaseSuccess(const std::string& purchaseData) {
    engine::Log::Info("BeaconPurchaseListener : Purchase Success: " + LoggableReport(purchaseData));
    const Parameters report = ParseReport(purchaseData);
    if (!Beacon::BeaconCache) {
        engine::Log::Warning("BeaconPurchaseListener : no BeaconCache; the first-purchase bookkeeping is skipped");
    } else if (!Beacon::BeaconCache->HasPurchaseMade()) {
        // Marked before the event goes out, so a report arriving from within a handler does not
        // count as a first purchase again.
        Beacon::BeaconCache->SetHasPurchaseMade(true);
        Beacon::Instance().ANALYTICS_ProgressionEvents().ANALYTICS_FirstPurchase(ProductId(report, "", true));
    }
    // Sent for each success, with or without a cache. Product "gems" gives
    // "Beacon_Custom:Beacon:PurchaseSuccess:gems"; a missing product leaves nothing after the last
    // colon.
    Beacon::ActionsAnalyticsPurchase.Raise(std::string(CUSTOM_LABEL) + ":Beacon:PurchaseSuccess:" +
                                           ProductId(report, "", false));
    if (Beacon::Beaconlytics.ActionPurchase)
        Beacon::Beaconlytics.ActionPurchase(std::string(MONETIZATION_LABEL) + ":PurchaseSuccess", report);
}

void BeaconPurchaseListener::OnPurchaseFailure(const std::string& errorData) {
    engine::Log::Info("BeaconPurchaseListener : Purchase Failed: " + LoggableReport(errorData));
    const Parameters report = ParseReport(errorData);
    // A failure leaves the first-purchase mark alone, and a missing product is written as "-".
    Beacon::ActionsAnalyticsPurchase.Raise(std::string(CUSTOM_LABEL) + ":Beacon:PurchaseFailure:" +
                                           ProductId(report, "-", false));
    if (Beacon::Beaconlytics.ActionPurchase)
        Beacon::Beaconlytics.ActionPurchase(std::string(MONETIZATION_LABEL) + ":PurchaseFailure", report);
}

}  // namespace beacon
