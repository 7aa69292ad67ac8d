// AppsFlyerService: one record per call, and the scripted attribution callbacks from the worker.
#include "platform/AppsFlyerService.h"

namespace platform {

// Writes the SDK calls to the recorder as objects whose "call" member names them, and plays back
// the attribution outcomes held in the settings. InitSDK stores the receiver; StartSDK passes both
// outcomes to ScheduleOutcome, which queues a closure on answers_ for each one to be reported.
// InitSDK must come before StartSDK, because the receiver is read at scheduling time and a second
// start schedules nothing.
const char* AppsFlyerMediationNetworkName(AppsFlyerMediationNetwork network) {
    switch (network) {
        case AppsFlyerMediationNetwork::ApplovinMax: return "ApplovinMax";
    }
    // Reached only by a value outside the enumeration.
    return "ApplovinMax";
}

AppsFlyerService::AppsFlyerService(AppsFlyerSettings settings) : settings_(std::move(settings)), recorder_("appsflyer") {}

void AppsFlyerService::InitSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* receiver) {
    // Affects outcomes scheduled from now on; those already queued keep the pointer they captured.
    receiver_ = receiver;
    // The dev key is a secret: the record says whether one was given, never which.
    recorder_.Record({{"call", "initSDK"}, {"hasDevKey", !devKey.empty()}, {"appId", appId},
                      {"conversionReceiver", receiver != nullptr}});
}

void AppsFlyerService::SetIsDebug(bool debug) { recorder_.Record({{"call", "setIsDebug"}, {"debug", debug}}); }

void AppsFlyerService::SetCustomerUserId(const std::string& userId) {
    recorder_.Record({{"call", "setCustomerUserId"}, {"userId", userId}});
}

void AppsFlyerService::AnonymizeUser(bool anonymize) {
    recorder_.Record({{"call", "anonymizeUser"}, {"anonymize", anonymize}});
}

void AppsFlyerService::StartSDK() {
    // Recorded before the check below, so repeated starts still show in the record.
    recorder_.Record({{"call", "startSDK"}});
    if (started_) return;
    started_ = true;
    ScheduleOutcome(settings_.conversion, false, settings_.conversionData, settings_.conversionError,
                    settings_.conversionDelayMs);
    ScheduleOutcome(settings_.appOpen, true, settings_.appOpenData, settings_.appOpenError, settings_.appOpenDelayMs);
}

void AppsFlyerService::ScheduleOutcome(AppsFlyerOutcome outcome, bool appOpen, const std::string& data,
                                       const std::string& error, int delayMs) {
    // Without a receiver the service keeps its attribution to itself.
    if (outcome == AppsFlyerOutcome::None || !receiver_) return;
    // Captured by value so that the worker does not read receiver_ while the main thread may be
    // changing it.
    IAppsFlyerConversionData* receiver = receiver_;
    const bool success = outcome == AppsFlyerOutcome::Success;
    // The text is copied now, so a later SetSettings does not alter a queued answer. With the
    // default settings the conversion sends conversionData to onConversionDataSuccess after 200
    // ms, while the app-open outcome, None, has already returned above.
    std::string text = success ? data : error;
    answers_.Schedule(
        [receiver, appOpen, success, text = std::move(text)] {
            if (appOpen) success ? receiver->onAppOpenAttribution(text) : receiver->onAppOpenAttributionFailure(text);
            else success ? receiver->onConversionDataSuccess(text) : receiver->onConversionDataFail(text);
        },
        delayMs);
}

void AppsFlyerService::AFLog(const std::string& method, const std::string& text) {
    recorder_.Record({{"call", "AFLog"}, {"method", method}, {"text", text}});
}

void AppsFlyerService::LogAdRevenue(const std::string& monetizationNetwork, AppsFlyerMediationNetwork mediationNetwork,
                                    const std::string& currency, double revenue,
                                    const AnalyticsRecord& additionalParameters) {
    // The additional parameters stay nested under their own member, so their keys cannot collide
    // with the record's.
    recorder_.Record({{"call", "logAdRevenue"},
                      {"monetizationNetwork", monetizationNetwork},
                      {"mediationNetwork", AppsFlyerMediationNetworkName(mediationNetwork)},
                      {"currency", currency},
                      {"revenue", revenue},
                      {"additionalParameters", additionalParameters}});
}

}  // namespace platform
