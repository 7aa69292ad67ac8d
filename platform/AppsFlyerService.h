// A local stand-in for the AppsFlyer attribution service, recording every call it receives
// (AnalyticsRecorder, file "appsflyer.jsonl").
//
// Implements: initialisation with a dev key, an app id and an optional receiver of conversion
// callbacks, the debug switch, the customer user id, anonymising the user, start, the service's
// own log and ad-revenue reports. After start it answers the receiver from a worker thread with
// the scripted conversion and app-open outcomes (success with a text, failure with an error, or
// nothing), each after its delay of frame time. Deliberately not: in-app event logging, deep links,
// purchase validation (its callback exists on the receiver's side only), sending anywhere.
#pragma once

#include <string>
#include <thread>

#include "platform/AnalyticsRecorder.h"
#include "platform/ScheduledAnswers.h"

namespace platform {

// Receives the attribution callbacks, on the service's worker thread.
class IAppsFlyerConversionData {
public:
    virtual ~IAppsFlyerConversionData() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

enum class AppsFlyerOutcome { None, Success, Failure };

struct AppsFlyerSettings {
    AppsFlyerOutcome conversion = AppsFlyerOutcome::Success;
    std::string conversionData = R"({"af_status":"Organic","is_first_launch":true})";
    std::string conversionError = "conversion data unavailable";
    int conversionDelayMs = 200;
    AppsFlyerOutcome appOpen = AppsFlyerOutcome::None;
    std::string appOpenData = R"({"link":"gridkeep://open"})";
    std::string appOpenError = "no app-open attribution";
    int appOpenDelayMs = 300;
};

enum class AppsFlyerMediationNetwork { ApplovinMax };
const char* AppsFlyerMediationNetworkName(AppsFlyerMediationNetwork network);  // "ApplovinMax"

// Main thread, except the receiver's callbacks. The receiver must outlive the service (or its
// worker: the destructor joins it before returning).
class AppsFlyerService {
public:
    explicit AppsFlyerService(AppsFlyerSettings settings = {});

    const AppsFlyerSettings& settings() const { return settings_; }
    // Applies to the next Start.
    void SetSettings(const AppsFlyerSettings& settings) { settings_ = settings; }

    void InitSDK(const std::string& devKey, const std::string& appId, IAppsFlyerConversionData* receiver);
    void SetIsDebug(bool debug);
    void SetCustomerUserId(const std::string& userId);
    void AnonymizeUser(bool anonymize);
    // Starts the service: the scripted callbacks are scheduled now (once per run of the service).
    void StartSDK();
    // The service's own log.
    void AFLog(const std::string& method, const std::string& text);
    // The additional parameters are an object of text values, in the caller's order.
    void LogAdRevenue(const std::string& monetizationNetwork, AppsFlyerMediationNetwork mediationNetwork,
                      const std::string& currency, double revenue, const AnalyticsRecord& additionalParameters);

    bool isStarted() const { return started_; }
    AnalyticsRecorder& recorder() { return recorder_; }
    std::thread::id workerThreadId() const { return answers_.workerThreadId(); }

private:
    void ScheduleOutcome(AppsFlyerOutcome outcome, bool appOpen, const std::string& data, const std::string& error,
                         int delayMs);

    AppsFlyerSettings settings_;
    IAppsFlyerConversionData* receiver_ = nullptr;
    bool started_ = false;
    AnalyticsRecorder recorder_;
    ScheduledAnswers answers_{"AppsFlyerService"};  // last: joined before the rest goes
};

}  // namespace platform
