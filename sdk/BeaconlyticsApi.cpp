// Building and sending the Beaconlytics requests.
#include "sdk/BeaconlyticsApi.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/HttpClient.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "sdk/BeaconEventLabels.h"

namespace beacon {

// Turns a call into one HTTP POST and its answer into at most one callback. A request method has
// its body function write the JSON text, wraps the caller's two callbacks with Answer and passes
// both to Post, which checks the transport and the cap before starting the transfer. When the
// transfer ends, Post's handler frees the slot, then Answer's closure runs Decode and picks
// success or failure. The in-flight count and the drop flag sit in a Shared block that pending
// handlers co-own, so an answer may still arrive after the BeaconlyticsApi object is destroyed.
struct BeaconlyticsApi::Shared {
    size_t inFlight = 0;
    bool dropLogged = false;
};

namespace {

// One flat object of string (or null) members, in the order they are added.
class FlatBody {
public:
    FlatBody& Text(const char* name, const std::string& value) {
        body_[name] = value;
        return *this;
    }
    // An absent value still writes its key, with null, so the set of members in a body does not
    // depend on which facts are known.
    FlatBody& OptionalText(const char* name, const std::optional<std::string>& value) {
        if (value) body_[name] = *value;
        else body_[name] = nullptr;
        return *this;
    }
    // For plain strings that use empty to mean unknown: "" travels as null, "abc" as "abc".
    FlatBody& NonEmptyText(const char* name, const std::string& value) {
        return OptionalText(name, value.empty() ? std::nullopt : std::optional<std::string>(value));
    }
    FlatBody& Number(const char* name, int64_t value) {
        // The longest int64_t text, -9223372036854775808, has 20 characters, so 24 suffice.
        // to_chars writes no terminator, hence the string is built from the pointer range.
        char buffer[24];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        body_[name] = std::string(buffer, ec == std::errc() ? end : buffer);
        return *this;
    }
    FlatBody& Bool(const char* name, bool value) {
        body_[name] = value ? "true" : "false";
        return *this;
    }
    // Serialises twice: the value becomes text here and Dump escapes that text again, so {"a":1}
    // ends up in the body as "{\"a\":1}". The receiver has to parse the member a second time.
    FlatBody& Json(const char* name, const Parameters& value) {
        body_[name] = engine::DumpJson(BeaconlyticsApi::WithoutNonFiniteNumbers(value));
        return *this;
    }
    std::string Dump() const { return engine::DumpJson(body_); }

private:
    Parameters body_ = Parameters::object();
};

// Walks arrays and objects to any depth and edits the value in place, so callers pass a copy.
// Integers, strings and booleans are left as they are.
void ReplaceNonFinite(Parameters& value) {
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>())) value = nullptr;
    } else if (value.is_structured()) {
        for (auto& element : value) ReplaceNonFinite(element);
    }
}

std::string JoinUrl(const std::string& base, std::string_view path) {
    std::string url = base;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += path;
    return url;
}

// Turns a finished transfer into the request's record, or into the failure's text.
template <class Record>
bool Decode(const engine::HttpResponse& response, Record& record, std::string& error) {
    if (!response.ok()) {
        // The most specific reason wins: the transport's own text, then the status of a completed
        // transfer such as "HTTP 503", then a generic text, so the error is not left empty here.
        error = !response.error.empty() ? response.error
                : response.completed      ? fmt::format("HTTP {}", response.status)
                                          : std::string("transfer failed");
        return false;
    }
    engine::JsonValue body;
    std::string parseError;
    if (!engine::ParseJson(response.body, body, parseError)) {
        error = fmt::format("response is not JSON: {}", parseError);
        return false;
    }
    // The type of the record selects the overload, which also rejects valid JSON that is not an
    // object, such as [1].
    return ReadBeaconlyticsResponse(body, record, error);
}

// Wraps both callbacks into the single handler Post expects. Either may be empty and is then
// skipped. The record lives on the handler's stack, so a callback that needs it later must copy
// it.
template <class Record>
std::function<void(const engine::HttpResponse&)> Answer(BeaconlyticsApi::OnSuccess<Record> onSuccess, BeaconlyticsApi::OnFailure onFailure) {
    return [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const engine::HttpResponse& response) {
        Record record;
        std::string error;
        if (Decode(response, record, error)) {
            if (onSuccess) onSuccess(record);
            return;
        }
        // Failure gets a fresh base record, so nothing that Decode may have filled in reaches the
        // caller.
        BeaconlyticsResponse failure;
        failure.Error = error.empty() ? std::string("unknown error") : error;
        if (onFailure) onFailure(failure);
    };
}

}  // namespace

// The client is held as a raw pointer and never deleted here, so it must outlive its use or be
// replaced through SetHttpClient. Post reads the pointer anew for each request.
BeaconlyticsApi::BeaconlyticsApi(engine::HttpClient* http, BeaconlyticsApiSettings settings)
    : http_(http), settings_(std::move(settings)), shared_(std::make_shared<Shared>()) {}

size_t BeaconlyticsApi::requestsInFlight() const { return shared_->inFlight; }

bool BeaconlyticsApi::NewSession(const std::string& gameId, bool isFirstOpen, const BeaconDeviceFacts& facts,
                                 OnSuccess<BeaconlyticsResponseNewSession> onSuccess, OnFailure onFailure) {
    return Post(settings_.apiUrl, NEW_SESSION_PATH, NewSessionBody(gameId, isFirstOpen, facts),
                Answer<BeaconlyticsResponseNewSession>(std::move(onSuccess), std::move(onFailure)));
}

bool BeaconlyticsApi::HandleRemoteConfig(const BeaconlyticsResponseNewSession& session, const std::string& platform,
                                         const std::string& buildVersion,
                                         OnSuccess<BeaconlyticsResponseHandleRemoteConfig> onSuccess, OnFailure onFailure) {
    return Post(settings_.apiUrl, REMOTE_CONFIG_PATH, RemoteConfigBody(session, platform, buildVersion),
                Answer<BeaconlyticsResponseHandleRemoteConfig>(std::move(onSuccess), std::move(onFailure)));
}

bool BeaconlyticsApi::HandleAttribution(const BeaconlyticsResponseNewSession& session, const Parameters& parameters,
                                        OnSuccess<BeaconlyticsResponseHandleAttribution> onSuccess, OnFailure onFailure) {
    return Post(settings_.apiUrl, ATTRIBUTION_PATH, AttributionBody(session, parameters),
                Answer<BeaconlyticsResponseHandleAttribution>(std::move(onSuccess), std::move(onFailure)));
}

bool BeaconlyticsApi::CustomEvent(const std::string& gaid, const std::string& seid, const std::string& key,
                                  const Parameters& parameters, int64_t lifetimeSeconds,
                                  OnSuccess<BeaconlyticsResponseCustomEvent> onSuccess, OnFailure onFailure) {
    // Two steps: the lifetime is merged into a copy of the parameters, then the copy is embedded
    // as text. The body is built before Post checks the cap, so a dropped event has already paid
    // for it.
    return Post(settings_.eventUrl, CUSTOM_EVENT_PATH, CustomEventBody(gaid, seid, key, CustomEventData(parameters, lifetimeSeconds)),
                Answer<BeaconlyticsResponseCustomEvent>(std::move(onSuccess), std::move(onFailure)));
}

std::string BeaconlyticsApi::NewSessionBody(const std::string& gameId, bool isFirstOpen, const BeaconDeviceFacts& f) {
    Parameters eventData = Parameters::object();
    eventData["appStatus"] = isFirstOpen ? "first_open" : "re_open";
    // The order of the chain is the order of the members on the wire, so insert new ones with
    // care. The temporary FlatBody lives until the end of the full expression, and Dump returns
    // its own string.
    return FlatBody()
        .Text("event_name", LabelledName(BeaconEventLabels::Beacon_App, ":New_Session"))
        .Json("event_data", eventData)
        .Text("game_id", gameId)
        .Text("platform", f.platform)
        .Text("build_version", f.buildVersion)
        .Text("company_name", f.companyName)
        .Text("product_name", f.productName)
        .Text("identifier", f.identifier)
        .Text("build_guid", f.buildGuid)
        .Text("korvo_version", f.korvoVersion)
        .NonEmptyText("device_unique_identifier", f.deviceUniqueIdentifier)
        .Bool("advertising_tracking_enabled", f.advertisingTrackingEnabled)
        .OptionalText("advertising_id", f.advertisingId)
        .OptionalText("installer_name", f.installerName)
        .Text("system_language", f.systemLanguage)
        .Text("device_model", f.deviceModel)
        .Text("device_name", f.deviceName)
        .Text("operating_system", f.operatingSystem)
        .Number("system_memory_size", f.systemMemorySize)
        .Number("processor_count", f.processorCount)
        .Number("processor_frequency", f.processorFrequency)
        .Text("processor_type", f.processorType)
        .Text("graphics_device_name", f.graphicsDeviceName)
        .Text("graphics_device_type", f.graphicsDeviceType)
        .Text("graphics_device_vendor", f.graphicsDeviceVendor)
        .Text("graphics_device_version", f.graphicsDeviceVersion)
        .Number("graphics_memory_size", f.graphicsMemorySize)
        .Bool("graphics_multi_threaded", f.graphicsMultiThreaded)
        .Number("graphics_shader_level", f.graphicsShaderLevel)
        .Dump();
}

std::string BeaconlyticsApi::RemoteConfigBody(const BeaconlyticsResponseNewSession& s, const std::string& platform,
                                              const std::string& buildVersion) {
    return FlatBody()
        .Text("gaid", s.GaID)
        .Text("buid", s.BuID)
        .Text("deid", s.DeID)
        .Text("geid", s.GeID)
        .Text("seid", s.SeID)
        .Number("seno", s.SeNo)
        .Text("platform", platform)
        .Text("build_version", buildVersion)
        .Dump();
}

std::string BeaconlyticsApi::AttributionBody(const BeaconlyticsResponseNewSession& s, const Parameters& parameters) {
    // Parameters go in without the lifetime member that custom events get.
    return FlatBody()
        .Text("gaid", s.GaID)
        .Text("buid", s.BuID)
        .Text("deid", s.DeID)
        .Text("seid", s.SeID)
        .Text("event_name", LabelledName(BeaconEventLabels::Beacon_UA, ":Attribution"))
        .Json("event_data", parameters)
        .Dump();
}

std::string BeaconlyticsApi::CustomEventBody(const std::string& gaid, const std::string& seid, const std::string& key,
                                             const Parameters& eventData) {
    return FlatBody().Text("gaid", gaid).Text("seid", seid).Text("event_name", key).Json("event_data", eventData).Dump();
}

Parameters BeaconlyticsApi::CustomEventData(const Parameters& parameters, int64_t lifetimeSeconds) {
    // Anything but an object, null or an array for instance, is replaced by an empty object,
    // because indexing an array by a string key would throw.
    Parameters data = parameters.is_object() ? parameters : Parameters::object();
    // A caller's own lifetime wins. Otherwise {"level":3} with 120 seconds becomes
    // {"level":3,"beaconLifetime":120}, a JSON number here because it does not pass through
    // FlatBody::Number.
    if (!data.contains(LIFETIME_KEY)) data[LIFETIME_KEY] = lifetimeSeconds;
    return data;
}

Parameters BeaconlyticsApi::WithoutNonFiniteNumbers(const Parameters& parameters) {
    Parameters copy = parameters;
    if (copy.is_object()) {
        // Must run before ReplaceNonFinite, which would turn the member into null and leave
        // nothing to recognise. With both steps {"value":NaN,"x":[1.5,Infinity]} becomes
        // {"x":[1.5,null]}; a nested "value" is only nulled.
        auto value = copy.find("value");
        if (value != copy.end() && value->is_number_float() && !std::isfinite(value->get<double>())) copy.erase(value);
    }
    ReplaceNonFinite(copy);
    return copy;
}

Parameters BeaconlyticsApi::FloatNumber(float value) {
    // Non-finite input passes through unchanged; it is removed or nulled later, when
    // FlatBody::Json serialises the parameters.
    if (!std::isfinite(value)) return Parameters(static_cast<double>(value));
    char buffer[32];
    // Without a precision, to_chars gives the fewest digits that read back as the same float.
    // Parsing those as a double drops the noise that plain widening would expose.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double nearest = value;
    if (ec == std::errc()) std::from_chars(buffer, end, nearest);
    return Parameters(nearest);
}

bool BeaconlyticsApi::Post(const std::string& base, std::string_view path, std::string body,
                           std::function<void(const engine::HttpResponse&)> onAnswer) {
    if (!http_) {
        LogDropOnce(path, "no HTTPS transport");
        return false;
    }
    // A cap of zero or less means no limit; testing the sign first also keeps a negative cap from
    // becoming a huge size_t. With a cap of 16, the request that finds 16 pending is dropped,
    // whichever endpoint it is for.
    if (settings_.maxRequestsInFlight > 0 && shared_->inFlight >= static_cast<size_t>(settings_.maxRequestsInFlight)) {
        LogDropOnce(path, fmt::format("{} requests in flight, the cap", shared_->inFlight));
        return false;
    }
    engine::HttpRequest request;
    request.url = JoinUrl(base, path);
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.body = std::move(body);
    request.timeoutSeconds = settings_.timeoutSeconds;
    ++shared_->inFlight;  // before Post, so the count is right however soon the answer comes
    // Captures the Shared block and not this, since the object may be gone when the answer comes.
    const bool started = http_->Post(std::move(request), [shared = shared_, onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
        // The slot is freed and the drop flag cleared before the callback runs, so a callback that
        // sends a follow-up request can use the slot just released, and a drop inside it is logged
        // again.
        if (shared->inFlight > 0) --shared->inFlight;
        shared->dropLogged = false;
        onAnswer(response);
    });
    if (!started) {
        // Takes back the increment made above, as a refused request gets no answer to do it.
        --shared_->inFlight;
        LogDropOnce(path, "the transport refused it");
        return false;
    }
    return true;
}

// One flag serves all endpoints: after a dropped custom event, a dropped new session stays silent
// until some request is answered, whether with success or failure.
void BeaconlyticsApi::LogDropOnce(std::string_view path, std::string_view reason) {
    if (shared_->dropLogged) return;
    shared_->dropLogged = true;
    engine::Log::Warning(fmt::format("BeaconlyticsApi: request to {} dropped ({}); further drops are not logged until a request completes",
                                     path, reason));
}

}  // namespace beacon
