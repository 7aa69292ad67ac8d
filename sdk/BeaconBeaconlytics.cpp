// The Beaconlytics client's registration, routines and events.
#include "sdk/BeaconBeaconlytics.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/HttpPollSystem.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconProgressionHandlers.h"
#include "sdk/BeaconEventLabels.h"

namespace beacon {

namespace {

using Self = engine::Ref<BeaconBeaconlytics>;

// One placeholder for everything hidden, used by Redact, Shown and HandleAttribution, so a hidden
// value looks the same in each log line.
constexpr const char* HIDDEN = "(hidden)";

// A slot that calls `Method` while the client lives.
template <auto Method, class... Args>
std::function<void(Args...)> Slot(Self self) {
    // The lambda keeps a Ref, not a plain pointer: the slots belong to the facade and can be
    // called after the client is destroyed, when Get() returns null and the call does nothing.
    // Args cannot be deduced from the parameter list, so each caller spells them out; naming
    // `const AdRevenueReport&` passes the report through without a copy.
    return [self](Args... args) {
        if (BeaconBeaconlytics* client = self.Get()) (client->*Method)(args...);
    };
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char matters where char is signed: a byte of 0x80 or above would reach
    // std::tolower as a negative number, which is undefined behaviour.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Tokens, signatures and secrets are never logged; identifiers only in development builds.
void Redact(Parameters& value, bool hideIdentifiers) {
    // Works in place and recursively, so callers must hand in a copy they only mean to log. A bare
    // string or number at the top level has no key to judge it by and stays as it is.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Keys are compared in lower case: "sessionId", as the focus events send it, matches
            // "sessionid".
            const std::string key = Lower(it.key());
            const bool secret = key.find("token") != std::string::npos || key.find("signature") != std::string::npos ||
                                key.find("secret") != std::string::npos || key.find("password") != std::string::npos;
            // Suffix matches also catch prefixed names: "customerUserId" ends with "userid" and is
            // hidden, while "userIdCount" is not.
            const bool identifier = key == "sessionid" || key.ends_with("userid") || key.ends_with("advertisingid") ||
                                    key.ends_with("deviceid") || key == "gaid" || key == "seid";
            // A match replaces the whole value, even an object or array, so nothing nested under a
            // secret key is printed. Only values under other keys are searched further.
            if (secret || (hideIdentifiers && identifier)) it.value() = HIDDEN;
            else Redact(it.value(), hideIdentifiers);
        }
    } else if (value.is_array()) {
        // Elements have no key of their own; the recursion is there to reach objects inside the
        // array.
        for (auto& element : value) Redact(element, hideIdentifiers);
    }
}

const std::string& Shown(const std::string& identifier) {
    // Static because the function returns a reference: a local string would be gone before the
    // caller formats it. In development builds the caller's own string is returned, so it must
    // outlive the use.
    static const std::string hidden = HIDDEN;
    return BeaconEnvironment::IsDevelopmentBuild() ? identifier : hidden;
}

std::string Progression(std::string_view suffix) { return LabelledName(BeaconEventLabels::Beacon_Progression, suffix); }

// Builds the single-entry object most handlers below need. Taking the value as Parameters lets a
// call pass an int or a string alike through the JSON type's implicit conversions.
Parameters One(const char* name, Parameters value) {
    Parameters parameters = Parameters::object();
    parameters[name] = std::move(value);
    return parameters;
}

Parameters RevenueParameters(const AdRevenueReport& r) {
    // Starts as an explicit object, so a report without network latencies sends {} and not null,
    // which is what a default-constructed JSON value would be.
    Parameters latencyNetwork = Parameters::object();
    for (const auto& [network, milliseconds] : r.latencyNetwork) latencyNetwork[network] = milliseconds;
    Parameters p = Parameters::object();
    p["platform"] = r.platform;
    p["adType"] = r.adType;
    p["adUnitId"] = r.adUnitId;
    p["placement"] = r.placement;
    p["revenue"] = r.revenue;
    p["precision"] = r.precision;
    p["network"] = r.network;
    p["networkPlacement"] = r.networkPlacement;
    p["dspName"] = r.dspName;
    p["creativeId"] = r.creativeId;
    p["waterfallName"] = r.waterfallName;
    p["testName"] = r.testName;
    p["latency"] = r.latency;
    p["latencyNetwork"] = std::move(latencyNetwork);
    return p;
}

bool IsHttps(const std::string& url) { return Lower(url).starts_with("https://"); }

}  // namespace

BeaconBeaconlytics& AddBeaconBeaconlytics(engine::GameObject& parent, engine::HttpClient* http) {
    engine::GameObject& object = parent.scene().CreateObject(BeaconBeaconlytics::OBJECT_NAME, &parent.transform());
    BeaconBeaconlytics& client = object.AddComponent<BeaconBeaconlytics>();
    client.SetHttpClient(http);
    return client;
}

// Every early return leaves enabled_ and registered_ false: no slot is filled, no list is
// subscribed to, and ShouldExecute() stays false for the life of the client.
void BeaconBeaconlytics::OnCreate() {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    const BeaconConfigObject* config = Beacon::BeaconConfigObject;
    if (!config || !config->beaconlytics_isEnabled) return;
    // Tested before the https check, because an empty URL would fail that one too and be logged as
    // an error; having no URLs counts as a setup without the backend and gets an info line.
    if (config->beaconlytics_eventUrl.empty() || config->beaconlytics_apiUrl.empty()) {
        engine::Log::Info(name() + ": no Beaconlytics base URLs configured; the backend is not used and its start-up step is skipped");
        return;
    }
    if (!IsHttps(config->beaconlytics_eventUrl) || !IsHttps(config->beaconlytics_apiUrl)) {
        engine::Log::Error(name() + ": the Beaconlytics base URLs must be https; the backend is not used");
        return;
    }
    // A transport given through SetHttpClient is kept. Only otherwise is one made here, and
    // ownedHttp_ being non-null is how OnDestroy later tells the two cases apart.
    if (!api_.httpClient()) {
        const std::string& caFile = config->beaconlytics_caFile;
        std::error_code error;
        // An empty path skips the check and is passed on as it is. The error_code overload returns
        // false for a missing file instead of throwing, and a directory is refused as well.
        if (!caFile.empty() && !std::filesystem::is_regular_file(caFile, error)) {
            engine::Log::Error(name() + ": the CA file '" + caFile + "' cannot be read; the backend is not used");
            return;
        }
        engine::HttpClientSettings transport;
        transport.caFile = caFile;
        transport.maxRequestsInFlight = config->beaconlytics_maxRequestsInFlight;
        transport.maxTimeoutSeconds = config->beaconlytics_requestTimeoutSeconds;
        ownedHttp_ = std::make_unique<engine::CurlHttpClient>(std::move(transport));
        // Answers are delivered by the per-frame poll, so without this no callback would run and
        // InitializeAsyncFor would wait without end.
        engine::Engine::Current().GetSystem<engine::HttpPollSystem>().Attach(*ownedHttp_);
        api_.SetHttpClient(ownedHttp_.get());
    }
    gameId_ = config->beaconlytics_gameId;
    BeaconlyticsApiSettings settings;
    settings.eventUrl = config->beaconlytics_eventUrl;
    settings.apiUrl = config->beaconlytics_apiUrl;
    settings.timeoutSeconds = config->beaconlytics_requestTimeoutSeconds;
    settings.maxRequestsInFlight = config->beaconlytics_maxRequestsInFlight;
    // Rebuilds the API object with the configured settings. The right-hand side reads the current
    // transport pointer before the old object is overwritten, so the transport chosen above
    // carries over.
    api_ = BeaconlyticsApi(api_.httpClient(), std::move(settings));
    // Set only once all checks have passed and the API object is ready, since InitializeAsyncFor
    // and ShouldExecute rely on it.
    enabled_ = true;
    Register();
}

void BeaconBeaconlytics::OnDestroy() {
    // A transport supplied from outside is left alone: it belongs to whoever set it and may still
    // serve others.
    if (!ownedHttp_) return;
    ownedHttp_->CancelAll();
    // The poll system was given a reference to the transport, so it must let go before the
    // ownedHttp_ member is destroyed with the client.
    engine::Engine::Current().GetSystem<engine::HttpPollSystem>().Detach(*ownedHttp_);
}

void BeaconBeaconlytics::Register() {
    const Self self(this);
    BeaconlyticsSlots& slots = Beacon::Beaconlytics;
    // Goes through the static routine with a Ref, because a member coroutine would keep a raw
    // `this` in its frame across every wait.
    slots.ActionAnalyticsInitBeaconlyticsAsync = [self](PrivacyBundle privacy) { return InitializeAsyncFor(self, std::move(privacy)); };
    slots.FunctionRemoteConfigsRefresh = [self] { return RefreshRemoteConfigsFor(self); };
    // Once the client is gone the caller still gets its default, just as for an unknown key.
    slots.FunctionRemoteConfigsGet = [self](const std::string& key, const nlohmann::json& defaultValue) {
        const BeaconBeaconlytics* client = self.Get();
        return client ? client->GetRemoteConfig(key, defaultValue) : defaultValue;
    };
    slots.ActionAdRevenueEarned = Slot<&BeaconBeaconlytics::OnAdRevenueEarnedMax, const AdRevenueReport&>(self);
    slots.ActionAdDisplaySuccess = Slot<&BeaconBeaconlytics::OnAdDisplaySuccessMax, const AdRevenueReport&>(self);
    slots.ActionAdDisplayFail = Slot<&BeaconBeaconlytics::OnAdDisplayFailMax, const AdDisplayFailReport&>(self);
    slots.ActionAttributionChanged =
        Slot<&BeaconBeaconlytics::OnAttributionChangedAppsflyer, const std::string&, const std::string&, const std::string&>(self);
    slots.ActionPerformanceMetrics =
        Slot<&BeaconBeaconlytics::PerformanceMetricsEvent, const std::string&, const std::string&, const nlohmann::ordered_json&>(self);
    slots.ActionPurchase = Slot<&BeaconBeaconlytics::PurchaseEvent, const std::string&, const Parameters&>(self);
    slots.ActionSessionTimeout = Slot<&BeaconBeaconlytics::RestartSessionOnSessionTimeout>(self);

    using C = BeaconBeaconlytics;
    // CustomEvent is overloaded, so the cast picks which version each list calls: the float one
    // here, the dictionary one on the next line.
    Beacon::ActionsAnalyticsCustomEvent.Subscribe<static_cast<void (C::*)(const std::string&, float)>(&C::CustomEvent)>(this);
    Beacon::ActionsAnalyticsCustomEventDictionary.Subscribe<static_cast<void (C::*)(const std::string&, const Parameters&)>(&C::CustomEvent)>(this);
    SubscribeProgressionHandlers(this);
    Beacon::ActionsAppBecameActive.Subscribe<&C::HandleFocusRegain>(this);
    Beacon::ActionsAppEnteredBackground.Subscribe<&C::HandleFocusLost>(this);
    registered_ = true;
}

void BeaconBeaconlytics::Initialize(const PrivacyBundle&) {
    engine::Log::Error(name() + ".Initialize is not supported: use InitializeAsync");
}

bool BeaconBeaconlytics::ShouldExecute() const {
    // initialized_ alone is not enough, because it also becomes true after a failed session
    // request. While a restart is pending both flags keep their values, so events go on under the
    // old session until the new answer arrives.
    return BeaconEnvironment::IsDevice() && initialized_ && !initializedWithErrors_ && enabled_;
}

engine::Routine BeaconBeaconlytics::InitializeAsync(PrivacyBundle privacy) { return InitializeAsyncFor(Self(this), std::move(privacy)); }

engine::Routine BeaconBeaconlytics::InitializeAsyncFor(Self self, PrivacyBundle privacy) {
    BeaconBeaconlytics* client = self.Get();
    if (!client) co_return;
    // Cleared before the checks, so a client that is not enabled reports itself uninitialised and
    // a repeated start-up waits for a fresh answer.
    client->initialized_ = false;
    if (BeaconEnvironment::IsDevelopmentHost() || !client->enabled_) co_return;
    engine::Log::Info(client->name() + ".InitializeAsync start");
    // The callback is tested before it is called; when none is set, consent counts as not given.
    client->hasConsent_ = privacy.getConsentByDpsTemplateIdOrName && privacy.getConsentByDpsTemplateIdOrName(DPS_NAME);
    // Must come before NewSession, which sends these facts. Restarts and remote-configuration
    // requests reuse them without collecting again.
    client->facts_ = CollectBeaconDeviceFacts(client->hasConsent_, client->device_);
    // With `true` the routine has no wait of its own, so it ends once the request is handed over,
    // not when it is answered. The loop below waits for the answer by watching initialized_, which
    // OnNewSessionAnswer sets on success and on failure.
    co_await client->NewSession(true);
    // The routine runs on the facade's object, so the client may be gone after any wait.
    while ((client = self.Get()) && !client->initialized_) co_await engine::WaitSeconds(0.1f);
    if (client) engine::Log::Info(client->name() + ".InitializeAsync end");
}

engine::Routine BeaconBeaconlytics::NewSession(bool isFirstOpen) {
    // Only a restart waits. `gameId_`, `facts_` and the transport are read after the wait, so the
    // request uses their values at that moment.
    if (!isFirstOpen) co_await engine::WaitSeconds(0.2f);
    const Self self(this);
    // Both callbacks capture the Ref, since the answer can come after the client has been
    // destroyed. The session is passed on as a pointer that is used only during the call;
    // OnNewSessionAnswer copies what it keeps.
    const bool sent = api_.NewSession(
        gameId_, isFirstOpen, facts_,
        [self, isFirstOpen](const BeaconlyticsResponseNewSession& session) {
            if (BeaconBeaconlytics* client = self.Get()) client->OnNewSessionAnswer(isFirstOpen, &session, {});
        },
        [self, isFirstOpen](const BeaconlyticsResponse& failure) {
            if (BeaconBeaconlytics* client = self.Get()) client->OnNewSessionAnswer(isFirstOpen, nullptr, failure.Error);
        });
    // An unsent request is treated as a failed answer. Otherwise initialized_ would stay false and
    // the start-up routine would keep polling.
    if (!sent) OnNewSessionAnswer(isFirstOpen, nullptr, "the request could not be sent");
}

// A null `session` means failure, and `error` is read only in that case.
void BeaconBeaconlytics::OnNewSessionAnswer(bool isFirstOpen, const BeaconlyticsResponseNewSession* session, const std::string& error) {
    // Set on failure too: it means "answered", not "usable", and it is what ends the wait in
    // InitializeAsyncFor. initializedWithErrors_ carries the difference.
    initialized_ = true;
    if (!session) {
        engine::Log::Warning(name() + ".InitializeAsync NewSession GaID: Error: " + error +
                             " (no session: nothing more is sent to Beaconlytics in this run)");
        // This also closes the way back through RestartSessionOnSessionTimeout, which requires
        // ShouldExecute(). A failed restart therefore stops events just as a failed first session
        // does.
        initializedWithErrors_ = true;
        return;
    }
    engine::Log::Info(fmt::format("{}.InitializeAsync NewSession GaID: {} , BuID: {} , DeID: {} , GeID: {} , SeID: {} , SeNo: {}", name(),
                                  Shown(session->GaID), Shown(session->BuID), Shown(session->DeID), Shown(session->GeID),
                                  Shown(session->SeID), session->SeNo));
    session_ = *session;
    session_.Error.clear();
    initializedWithErrors_ = false;
    // Raised after session_ holds the new ids, so a listener that reads session() sees the new
    // session. The first open does not raise it.
    if (!isFirstOpen) Beacon::Beaconlytics.ActionOnSessionRestart.Raise();
}

engine::Routine BeaconBeaconlytics::RefreshRemoteConfigs() { return RefreshRemoteConfigsFor(Self(this)); }

engine::Routine BeaconBeaconlytics::RefreshRemoteConfigsFor(Self self) {
    BeaconBeaconlytics* client = self.Get();
    if (!client || !client->ShouldExecute()) co_return;
    engine::Log::Info(client->name() + ".RefreshRemoteConfigs");
    // Copied because the callbacks log it and may run after the client is gone.
    const std::string objectName = client->name();
    // Shared between this frame and both callbacks: if the routine is dropped while the request is
    // in flight, a late answer still writes to valid memory.
    auto answered = std::make_shared<bool>(false);
    const bool sent = client->api_.HandleRemoteConfig(
        client->session_, client->facts_.platform, client->facts_.buildVersion,
        [self, answered, objectName](const BeaconlyticsResponseHandleRemoteConfig& config) {
            *answered = true;
            engine::Log::Info(fmt::format("{}.RefreshRemoteConfigs success T: {} , ExID: {} , ExIDX: {} , Rc: {}", objectName,
                                          config.T ? "True" : "False", config.ExID, config.ExIDX, config.Rc.dump()));
            // The flag is already set by now, so the waiting routine ends even when the client no
            // longer exists to store the values.
            BeaconBeaconlytics* target = self.Get();
            if (!target) return;
            target->t_ = config.T;
            target->exid_ = config.ExID;
            target->exidx_ = config.ExIDX;
            target->rc_ = config.Rc;
        },
        [answered, objectName](const BeaconlyticsResponse& failure) {
            *answered = true;
            // The stored values are not touched, so a failed refresh leaves the previous remote
            // configuration in force.
            engine::Log::Warning(objectName + ".RefreshRemoteConfigs error error: " + failure.Error);
        });
    if (!sent) {
        engine::Log::Warning(objectName + ".RefreshRemoteConfigs error error: the request could not be sent");
        // Returns without waiting, because no answer will come to set the flag.
        co_return;
    }
    // The predicate holds a plain pointer: GCC 12 may destroy a co_await operand's non-trivial
    // temporaries twice, and `answered` lives in this frame until the end anyway.
    co_await engine::WaitUntil([flag = answered.get()] { return *flag; });
}

nlohmann::json BeaconBeaconlytics::GetRemoteConfig(const std::string& key, const nlohmann::json& defaultValue) const {
    // A configuration that is not a JSON object has no keys to look up and is treated like none
    // received.
    if (!rc_ || !rc_->is_object()) return defaultValue;
    const auto it = rc_->find(key);
    // A key that is present with a null value returns null, not the default.
    return it == rc_->end() ? defaultValue : *it;
}

std::string BeaconBeaconlytics::LogText(const Parameters& parameters) const {
    // Redaction works on this copy; the parameters posted to the backend keep their real values.
    Parameters shown = parameters;
    Redact(shown, !BeaconEnvironment::IsDevelopmentBuild());
    return engine::DumpJson(shown);
}

void BeaconBeaconlytics::CustomEvent(const std::string& key, const Parameters& parameters) {
    // Events raised before the first session is open, or after a session request failed, are
    // dropped here and not kept for later.
    if (!ShouldExecute()) return;
    const std::string labelled = LabelEventKey(key);
    // Made once and captured by both callbacks, because the caller's `parameters` may be gone when
    // the answer arrives. The three log lines of an event therefore show the same text.
    const std::string text = LogText(parameters);
    const std::string prefix = name() + ".CustomEvent";
    engine::Log::Info(fmt::format("{} key: {} , value: {}", prefix, labelled, text));
    // The playtime slot may be unfilled, and calling an empty std::function throws, so the
    // lifetime is 0 in that case.
    const int64_t lifetime = Beacon::Beaconlytics.FunctionTotalPlaytime ? Beacon::Beaconlytics.FunctionTotalPlaytime() : 0;
    const Self self(this);
    // The returned flag is discarded: unlike NewSession and the remote-configuration refresh,
    // nothing waits for this answer.
    static_cast<void>(api_.CustomEvent(
        session_.GaID, session_.SeID, labelled, parameters, lifetime,
        [self, prefix, labelled, text](const BeaconlyticsResponseCustomEvent&) {
            // Called before the success line, so after a run of failures the log first reports the
            // recovery.
            if (BeaconBeaconlytics* client = self.Get()) client->OnRequestGotThrough();
            engine::Log::Info(fmt::format("{} success key: {} , value: {}", prefix, labelled, text));
        },
        [self, prefix, labelled, text](const BeaconlyticsResponse& failure) {
            const std::string line = fmt::format("{} error key: {} , value: {} , error: {}", prefix, labelled, text, failure.Error);
            // The failure run is counted in the client; once that is gone there is nothing to
            // count with, and the line is logged directly.
            if (BeaconBeaconlytics* client = self.Get()) client->OnRequestFailed(line);
            else engine::Log::Warning(line);
        }));
}

void BeaconBeaconlytics::OnRequestFailed(const std::string& line) {
    // Custom events and attributions share this state. With five failures in a row the first is
    // logged and the other four raise failuresNotLogged_ to 4; the next success reports "4 more"
    // and resets both fields. Session and remote-configuration failures are logged on their own
    // and do not count.
    if (failureLogged_) {
        ++failuresNotLogged_;
        return;
    }
    failureLogged_ = true;
    engine::Log::Warning(line + " (further failed Beaconlytics requests are not logged until one gets through)");
}

void BeaconBeaconlytics::OnRequestGotThrough() {
    if (!failureLogged_) return;
    engine::Log::Info(fmt::format("{}: requests get through again; {} more failed meanwhile without a log line", name(),
                                  failuresNotLogged_));
    failureLogged_ = false;
    failuresNotLogged_ = 0;
}

void BeaconBeaconlytics::CustomEvent(const std::string& key, float value) {
    if (!ShouldExecute()) return;
    Parameters parameters = Parameters::object();
    // JSON has no NaN or infinity, so such a value is left out and the event still goes out, with
    // an empty object.
    if (std::isfinite(value)) parameters["value"] = BeaconlyticsApi::FloatNumber(value);
    CustomEvent(key, parameters);
}

// Adds no check of its own: the handlers below may call it at any time, as CustomEvent applies
// ShouldExecute() and labels the key.
void BeaconBeaconlytics::SendEvent(const std::string& key, Parameters parameters) { CustomEvent(key, parameters); }

void BeaconBeaconlytics::HandleFocusLost() {
    SendEvent(LabelledName(BeaconEventLabels::Beacon_App, ":Session_Hold"), One("sessionId", session_.SeID));
}

void BeaconBeaconlytics::HandleFocusRegain(bool wasInBackground) {
    // Becoming active without having been in the background is no resume, so no event is sent for
    // it.
    if (!wasInBackground) return;
    SendEvent(LabelledName(BeaconEventLabels::Beacon_App, ":Session_Resume"), One("sessionId", session_.SeID));
}

void BeaconBeaconlytics::RestartSessionOnSessionTimeout() {
    if (!ShouldExecute() || !initialized_) return;
    // Returns at once. session_ stays in place until the answer comes, so events sent meanwhile
    // still carry the old SeID.
    StartRoutine(NewSession(false));
}

void BeaconBeaconlytics::HandleAttribution(const Parameters& parameters) {
    if (!ShouldExecute()) return;
    // Attribution data describe the install; only development builds log them.
    const std::string text = BeaconEnvironment::IsDevelopmentBuild() ? LogText(parameters) : std::string(HIDDEN);
    const std::string prefix = name() + ".HandleAttribution";
    engine::Log::Info(fmt::format("{} value: {}", prefix, text));
    const Self self(this);
    // Takes the whole session, where CustomEvent passes only GaID and SeID. Its results feed the
    // same failure counting as custom events.
    static_cast<void>(api_.HandleAttribution(
        session_, parameters,
        [self, prefix, text](const BeaconlyticsResponseHandleAttribution&) {
            if (BeaconBeaconlytics* client = self.Get()) client->OnRequestGotThrough();
            engine::Log::Info(fmt::format("{} success value: {}", prefix, text));
        },
        [self, prefix, text](const BeaconlyticsResponse& failure) {
            const std::string line = fmt::format("{} error value: {} , error: {}", prefix, text, failure.Error);
            if (BeaconBeaconlytics* client = self.Get()) client->OnRequestFailed(line);
            else engine::Log::Warning(line);
        }));
}

void BeaconBeaconlytics::OnAttributionChangedAppsflyer(const std::string&, const std::string& value, const std::string& type) {
    engine::JsonValue parsed;
    std::string error;
    // Lets one slot serve success and failure callbacks: the text {"a":1} is sent as a nested
    // object, while a message such as "connection lost" does not parse and replaces `parsed` as a
    // plain string.
    if (!engine::ParseJson(value, parsed, error)) parsed = value;  // an error message, kept as text
    Parameters parameters = Parameters::object();
    parameters["value"] = std::move(parsed);
    parameters["type"] = type;
    HandleAttribution(parameters);
}

void BeaconBeaconlytics::OnAdRevenueEarnedMax(const AdRevenueReport& report) {
    SendEvent(LabelledName(BeaconEventLabels::Beacon_Monetization, ":ad_revenue_max"), RevenueParameters(report));
}

void BeaconBeaconlytics::OnAdDisplaySuccessMax(const AdRevenueReport& report) {
    // The ad type becomes part of the event name: "Rewarded" gives the suffix
    // ":Rewarded_Display:Success". The parameters match those of the revenue event, so the two can
    // be compared field by field.
    SendEvent(LabelledName(BeaconEventLabels::Beacon_Monetization, ":" + report.adType + "_Display:Success"), RevenueParameters(report));
}

void BeaconBeaconlytics::OnAdDisplayFailMax(const AdDisplayFailReport& r) {
    // Built separately from RevenueParameters because the report is another type: it has no
    // revenue, precision or per-network latencies here, but an error code and description.
    Parameters p = Parameters::object();
    p["platform"] = r.platform;
    p["adType"] = r.adType;
    p["adUnitId"] = r.adUnitId;
    p["placement"] = r.placement;
    p["network"] = r.network;
    p["networkPlacement"] = r.networkPlacement;
    p["dspName"] = r.dspName;
    p["creativeId"] = r.creativeId;
    p["waterfallName"] = r.waterfallName;
    p["testName"] = r.testName;
    p["latency"] = r.latency;
    p["errorCode"] = r.errorCode;
    p["errorDescription"] = r.errorDescription;
    SendEvent(LabelledName(BeaconEventLabels::Beacon_Monetization, ":" + r.adType + "_Display:Failed"), std::move(p));
}

void BeaconBeaconlytics::PerformanceMetricsEvent(const std::string& key, const std::string& trackerName, const nlohmann::ordered_json& perfData) {
    Parameters p = Parameters::object();
    p["TrackerName"] = trackerName;
    // Nested under its own key, so no sample name can collide with "TrackerName".
    p["Values"] = perfData;
    SendEvent(LabelledName(BeaconEventLabels::Beacon_Performance, ":" + key), std::move(p));
}

void BeaconBeaconlytics::PurchaseEvent(const std::string& key, const Parameters& parameters) { CustomEvent(key, parameters); }

void BeaconBeaconlytics::LevelStart(int level) { SendEvent(Progression(":Level_Start"), One("level", level)); }
void BeaconBeaconlytics::LevelComplete(int level) { SendEvent(Progression(":Level_Complete"), One("level", level)); }
void BeaconBeaconlytics::LevelFail(int level) { SendEvent(Progression(":Level_Fail"), One("level", level)); }
// The count is in the name as well as in the parameters: 5 gives ":5_Min_Played" with minutes = 5,
// so each count is an event of its own.
void BeaconBeaconlytics::MinutePlayed(int minutes) { SendEvent(Progression(fmt::format(":{}_Min_Played", minutes)), One("minutes", minutes)); }
void BeaconBeaconlytics::TutorialStart(const std::string& tutorialName) { SendEvent(Progression(":Tutorial_Start"), One("tutorialName", tutorialName)); }
void BeaconBeaconlytics::TutorialComplete(const std::string& tutorialName) { SendEvent(Progression(":Tutorial_Complete"), One("tutorialName", tutorialName)); }
// With nothing to report, this and FirstBanner pass an explicit empty object, since a
// default-constructed value would be null.
void BeaconBeaconlytics::FirstInterstitial() { SendEvent(Progression(":First_Inter"), Parameters::object()); }
void BeaconBeaconlytics::FirstBanner() { SendEvent(Progression(":First_Banner"), Parameters::object()); }
void BeaconBeaconlytics::FirstRewarded(const std::string& placement) { SendEvent(Progression(":First_Rewarded"), One("placement", placement)); }
void BeaconBeaconlytics::FirstPurchase(const std::string& productId) { SendEvent(Progression(":First_Purchase"), One("productId", productId)); }
void BeaconBeaconlytics::AreaUnlock(const std::string& areaName) { SendEvent(Progression(":Area_Unlocked"), One("areaName", areaName)); }
void BeaconBeaconlytics::FeatureUnlock(const std::string& featureName) { SendEvent(Progression(":Feature_Unlocked"), One("featureName", featureName)); }
void BeaconBeaconlytics::CharacterUnlock(const std::string& characterName) {
    SendEvent(Progression(":Character_Unlocked"), One("characterName", characterName));
}

void BeaconBeaconlytics::GameEconomyChanged(const std::string& key, int amount, const std::string& type, const std::string& where) {
    Parameters p = Parameters::object();
    p["amount"] = amount;
    p["type"] = type;
    p["where"] = where;
    // `key` is passed as the suffix just as it came; no colon is put in front here, unlike the
    // fixed suffixes of the handlers above.
    SendEvent(LabelledName(BeaconEventLabels::Beacon_GameEconomy, key), std::move(p));
}

}  // namespace beacon
