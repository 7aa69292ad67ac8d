// Requests are checked in full before anything is written, so a refused request leaves no trace.
#include "tools/beaconlytics-server/BeaconlyticsServer.h"

#include <httplib.h>

#include <chrono>
#include <charconv>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "tools/beaconlytics-server/BeaconlyticsStore.h"

namespace tools {

namespace {

struct EndpointInfo {
    Endpoint endpoint;
    std::string_view name;
    std::initializer_list<const char*> required;
    bool eventData;  // "event_data" must be the text of a JSON object
};

const std::array<EndpointInfo, ENDPOINT_COUNT>& Endpoints() {
    static const std::array<EndpointInfo, ENDPOINT_COUNT> endpoints = {{
        {Endpoint::NewSession, "newSession", {"event_name", "event_data", "game_id", "device_unique_identifier"}, true},
        {Endpoint::HandleRemoteConfig, "handleRemoteConfig", {"gaid", "seid"}, false},
        {Endpoint::HandleAttribution, "handleAttribution", {"gaid", "seid", "event_name", "event_data"}, true},
        {Endpoint::CustomEvent, "customEvent", {"gaid", "seid", "event_name", "event_data"}, true},
    }};
    return endpoints;
}

std::string ErrorBody(std::string_view message) { return nlohmann::json{{"error", message}}.dump(); }

const char* DefaultError(int status) {
    switch (status) {
        case 404: return "unknown path";
        case 405: return "method not allowed: use POST";
        case 413: return "request body too large";
        case 500: return "internal error";
        default: return "bad request";
    }
}

}  // namespace

std::string_view EndpointName(Endpoint endpoint) { return Endpoints()[static_cast<size_t>(endpoint)].name; }

std::optional<Endpoint> EndpointFromName(std::string_view name) {
    for (const EndpointInfo& info : Endpoints()) {
        if (info.name == name) return info.endpoint;
    }
    return std::nullopt;
}

std::optional<ServerFault> ParseServerFault(std::string_view text) {
    if (text == "500") return ServerFault{ServerFault::Kind::ServerError, 0};
    if (text == "invalid-json") return ServerFault{ServerFault::Kind::InvalidBody, 0};
    if (text == "hang") return ServerFault{ServerFault::Kind::Hang, 0};
    constexpr std::string_view DELAY = "delay:";
    if (text.starts_with(DELAY)) {
        int ms = 0;
        const char* first = text.data() + DELAY.size();
        const char* last = text.data() + text.size();
        auto [end, ec] = std::from_chars(first, last, ms);
        if (ec == std::errc() && end == last && ms >= 0) return ServerFault{ServerFault::Kind::Delay, ms};
    }
    return std::nullopt;
}

BeaconlyticsServer::BeaconlyticsServer(ServerOptions options) : options_(std::move(options)) {}

BeaconlyticsServer::~BeaconlyticsServer() { Stop(); }

bool BeaconlyticsServer::Start(int port) {
    if (server_) {
        error_ = "already started";
        return false;
    }
    store_ = BeaconlyticsStore::Open(options_.dbPath, BeaconlyticsStore::OpenMode::Create, error_);
    if (!store_) return false;
    auto server = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
    if (!server->is_valid()) {
        error_ = fmt::format("cannot load the certificate {} or the key {}", options_.certFile, options_.keyFile);
        return false;
    }
    server->set_payload_max_length(options_.maxBodyBytes);
    server->set_keep_alive_timeout(2);
    server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        constexpr std::string_view PREFIX = "/v1/";
        const std::string_view path = request.path;
        const bool known = path.starts_with(PREFIX) && EndpointFromName(path.substr(PREFIX.size()));
        if (!known) {
            response.status = 404;
        } else if (request.method != "POST") {
            response.status = 405;
            response.set_header("Allow", "POST");
        } else {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        response.set_content(ErrorBody(DefaultError(response.status)), "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) response.set_content(ErrorBody(DefaultError(response.status)), "application/json");
    });
    for (const EndpointInfo& info : Endpoints()) {
        const Endpoint endpoint = info.endpoint;
        server->Post(fmt::format("/v1/{}", info.name), [this, endpoint](const httplib::Request& request, httplib::Response& response) {
            Answer answer = Handle(endpoint, request.body);
            response.status = answer.status;
            response.set_content(answer.body, "application/json");
        });
    }

    if (port == 0) {
        port_ = server->bind_to_any_port(options_.host);
    } else if (server->bind_to_port(options_.host, port)) {
        port_ = port;
    }
    if (port_ <= 0) {
        error_ = fmt::format("cannot listen on {}:{}", options_.host, port);
        port_ = 0;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    server_ = std::move(server);
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void BeaconlyticsServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (server_) server_->stop();
    if (listener_.joinable()) listener_.join();
    server_.reset();
}

void BeaconlyticsServer::SetFault(Endpoint endpoint, ServerFault fault) {
    std::lock_guard lock(mutex_);
    faults_[static_cast<size_t>(endpoint)] = fault;
}

void BeaconlyticsServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.fill(ServerFault{});
}

size_t BeaconlyticsServer::receivedCount() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string BeaconlyticsServer::Summary() const {
    std::lock_guard lock(mutex_);
    return store_ ? store_->Summary() : std::string();
}

std::vector<StoredRow> BeaconlyticsServer::Rows(Endpoint endpoint) const {
    static constexpr const char* TABLES[ENDPOINT_COUNT] = {"sessions", "remote_config_requests", "attributions", "custom_events"};
    std::lock_guard lock(mutex_);
    return store_ ? store_->Rows(TABLES[static_cast<size_t>(endpoint)]) : std::vector<StoredRow>();
}

size_t BeaconlyticsServer::RowCount(Endpoint endpoint) const {
    std::lock_guard lock(mutex_);
    if (!store_) return 0;
    const StoreCounts counts = store_->Counts();
    switch (endpoint) {
        case Endpoint::NewSession: return static_cast<size_t>(counts.sessions);
        case Endpoint::HandleRemoteConfig: return static_cast<size_t>(counts.remoteConfigRequests);
        case Endpoint::HandleAttribution: return static_cast<size_t>(counts.attributions);
        case Endpoint::CustomEvent: return static_cast<size_t>(counts.customEvents);
    }
    return 0;
}

bool BeaconlyticsServer::Wait(int ms) {
    std::unique_lock lock(mutex_);
    if (ms < 0) {
        wake_.wait(lock, [&] { return stopping_; });
    } else {
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_; });
    }
    return !stopping_;
}

BeaconlyticsServer::Answer BeaconlyticsServer::Handle(Endpoint endpoint, const std::string& body) {
    ServerFault fault;
    {
        std::lock_guard lock(mutex_);
        ++received_;
        fault = faults_[static_cast<size_t>(endpoint)];
    }
    switch (fault.kind) {
        case ServerFault::Kind::ServerError: return {500, ErrorBody("scripted server error")};
        case ServerFault::Kind::InvalidBody: return {200, "{\"GaID\": \"unterminated"};
        case ServerFault::Kind::Hang:
            Wait(-1);
            return {503, ErrorBody("server stopped")};
        case ServerFault::Kind::Delay:
            if (!Wait(fault.delayMs)) return {503, ErrorBody("server stopped")};
            break;
        case ServerFault::Kind::None: break;
    }

    // httplib refuses a declared length over the cap; a chunked body is only measured here.
    if (body.size() > options_.maxBodyBytes) return {413, ErrorBody(DefaultError(413))};
    nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded()) return {400, ErrorBody("body is not JSON")};
    if (!request.is_object()) return {400, ErrorBody("body is not a JSON object")};
    for (const auto& [key, value] : request.items()) {
        if (!value.is_string() && !value.is_null()) {
            return {400, ErrorBody(fmt::format("member \"{}\" is not a string or null", key))};
        }
    }
    const EndpointInfo& info = Endpoints()[static_cast<size_t>(endpoint)];
    for (const char* key : info.required) {
        auto it = request.find(key);
        if (it == request.end() || !it->is_string()) return {400, ErrorBody(fmt::format("member \"{}\" is missing", key))};
    }
    if (info.eventData) {
        nlohmann::json data = nlohmann::json::parse(request["event_data"].get_ref<const std::string&>(), nullptr, false);
        if (!data.is_object()) return {400, ErrorBody("member \"event_data\" is not the text of a JSON object")};
    }
    return Store(endpoint, request, body);
}

BeaconlyticsServer::Answer BeaconlyticsServer::Store(Endpoint endpoint, const nlohmann::json& request, const std::string& raw) {
    std::lock_guard lock(mutex_);
    std::string error;
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    bool stored = false;
    switch (endpoint) {
        case Endpoint::NewSession: {
            SessionIds ids;
            stored = store_->AddSession(request, raw, ids, error);
            answer = {{"GaID", ids.gaid}, {"BuID", ids.buid}, {"DeID", ids.deid},
                      {"GeID", ids.geid}, {"SeID", ids.seid}, {"SeNo", ids.seno}};
            break;
        }
        case Endpoint::HandleRemoteConfig:
            stored = store_->AddRemoteConfigRequest(request, raw, error);
            answer = {{"T", true}, {"ExID", "local"}, {"ExIDX", "0"},
                      {"Rc", options_.remoteConfig}};
            break;
        case Endpoint::HandleAttribution: stored = store_->AddAttribution(request, raw, error); break;
        case Endpoint::CustomEvent: stored = store_->AddCustomEvent(request, raw, error); break;
    }
    if (!stored) return {500, ErrorBody(fmt::format("database: {}", error))};
    return {200, answer.dump()};
}

}  // namespace tools
