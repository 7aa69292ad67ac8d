// The Beaconlytics wire protocol: builds the bodies of the four requests (new session, remote
// configuration, attribution, custom event) and sends them as JSON over HTTPS POST through an
// engine::HttpClient, handing each answer back as its response record.
//
// Bodies are one flat JSON object whose members come in the protocol's order and whose values are
// all JSON strings, or null when absent; numbers travel as locale-free decimal text, booleans as
// "true"/"false". "event_data" is a JSON text of its own embedded as a string, in which values keep
// their JSON types; a non-finite "value" is left out and any other non-finite number becomes null.
// Requests are never retried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/BeaconDeviceFacts.h"
#include "sdk/BeaconTypes.h"
#include "sdk/BeaconlyticsResponse.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace beacon {

struct BeaconlyticsApiSettings {
    std::string eventUrl;  // base of the custom-event endpoint, https://host[:port]
    std::string apiUrl;    // base of the session, remote-configuration and attribution endpoints
    float timeoutSeconds = 10.0f;  // every request, whole transfer
    int maxRequestsInFlight = 16;  // beyond it requests are dropped
};

class BeaconlyticsApi {
public:
    template <class Record>
    using OnSuccess = std::function<void(const Record&)>;
    using OnFailure = std::function<void(const BeaconlyticsResponse&)>;

    static constexpr const char* NEW_SESSION_PATH = "/v1/newSession";
    static constexpr const char* REMOTE_CONFIG_PATH = "/v1/handleRemoteConfig";
    static constexpr const char* ATTRIBUTION_PATH = "/v1/handleAttribution";
    static constexpr const char* CUSTOM_EVENT_PATH = "/v1/customEvent";
    static constexpr const char* LIFETIME_KEY = "beaconLifetime";

    // `http` may be null until the transport exists; requests are then not sent.
    BeaconlyticsApi(engine::HttpClient* http, BeaconlyticsApiSettings settings);

    void SetHttpClient(engine::HttpClient* http) { http_ = http; }
    engine::HttpClient* httpClient() const { return http_; }
    const BeaconlyticsApiSettings& settings() const { return settings_; }
    // Requests of this client started and not yet answered.
    size_t requestsInFlight() const;

    // Each returns false when the request was not started (no transport, the cap of requests in
    // flight reached, or the transport refused it); its callbacks are then never called, and the
    // drop is logged once until a request of this client completes. Otherwise exactly one callback
    // is called later, on the main thread. A completed transfer with an error status, or with a
    // body that is not a JSON object, fails with the reason in Error.
    [[nodiscard]] bool NewSession(const std::string& gameId, bool isFirstOpen, const BeaconDeviceFacts& facts,
                                  OnSuccess<BeaconlyticsResponseNewSession> onSuccess, OnFailure onFailure);
    [[nodiscard]] bool HandleRemoteConfig(const BeaconlyticsResponseNewSession& session, const std::string& platform,
                                          const std::string& buildVersion,
                                          OnSuccess<BeaconlyticsResponseHandleRemoteConfig> onSuccess, OnFailure onFailure);
    [[nodiscard]] bool HandleAttribution(const BeaconlyticsResponseNewSession& session, const Parameters& parameters,
                                         OnSuccess<BeaconlyticsResponseHandleAttribution> onSuccess, OnFailure onFailure);
    // Sends a copy of `parameters` with "beaconLifetime" = `lifetimeSeconds` added unless present;
    // the caller's map is left as it was.
    [[nodiscard]] bool CustomEvent(const std::string& gaid, const std::string& seid, const std::string& key,
                                   const Parameters& parameters, int64_t lifetimeSeconds,
                                   OnSuccess<BeaconlyticsResponseCustomEvent> onSuccess, OnFailure onFailure);

    // The bodies, as sent.
    static std::string NewSessionBody(const std::string& gameId, bool isFirstOpen, const BeaconDeviceFacts& facts);
    static std::string RemoteConfigBody(const BeaconlyticsResponseNewSession& session, const std::string& platform,
                                        const std::string& buildVersion);
    static std::string AttributionBody(const BeaconlyticsResponseNewSession& session, const Parameters& parameters);
    static std::string CustomEventBody(const std::string& gaid, const std::string& seid, const std::string& key,
                                       const Parameters& eventData);
    // The custom event's data: the parameters with the lifetime added unless present.
    static Parameters CustomEventData(const Parameters& parameters, int64_t lifetimeSeconds);
    // A copy without non-finite numbers: a non-finite top-level "value" is removed, any other
    // becomes null.
    static Parameters WithoutNonFiniteNumbers(const Parameters& parameters);
    // The JSON number of a float: the double nearest to the float's shortest decimal text, so
    // 0.1f travels as 0.1 rather than 0.10000000149011612.
    static Parameters FloatNumber(float value);

private:
    struct Shared;
    [[nodiscard]] bool Post(const std::string& base, std::string_view path, std::string body,
                            std::function<void(const engine::HttpResponse&)> onAnswer);
    void LogDropOnce(std::string_view path, std::string_view reason);

    engine::HttpClient* http_ = nullptr;
    BeaconlyticsApiSettings settings_;
    std::shared_ptr<Shared> shared_;  // outlives this object while answers are pending
};

}  // namespace beacon
