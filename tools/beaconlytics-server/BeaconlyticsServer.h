// A small local Beaconlytics backend over HTTPS for development and tests.
//
// Implements: POST /v1/newSession (answers the session's identifiers), /v1/handleRemoteConfig
// (answers T, ExID, ExIDX and the configured remote values), /v1/handleAttribution and
// /v1/customEvent (answer {}); every accepted request is stored (BeaconlyticsStore). A request that
// is not JSON, not an object, has a member that is not a string or null, misses a required member,
// carries an "event_data" that is not a JSON object text, is larger than the body cap, uses another
// method or an unknown path gets a 4xx answer {"error": "..."} and stores nothing. Faults can be
// scripted per endpoint for tests.
// Deliberately not: authentication, plain HTTP, keeping state beyond the database.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/beaconlytics-server/BeaconlyticsStore.h"

namespace httplib {
class SSLServer;
}

namespace tools {


enum class Endpoint { NewSession, HandleRemoteConfig, HandleAttribution, CustomEvent };
inline constexpr size_t ENDPOINT_COUNT = 4;

// "newSession", "handleRemoteConfig", "handleAttribution", "customEvent".
std::string_view EndpointName(Endpoint endpoint);
std::optional<Endpoint> EndpointFromName(std::string_view name);

// What an endpoint does instead of its normal answer. ServerError, InvalidBody and Hang store
// nothing; Delay waits, then answers and stores as usual. Hang accepts the request and never answers
// (until the server stops).
struct ServerFault {
    enum class Kind { None, ServerError, InvalidBody, Delay, Hang };
    Kind kind = Kind::None;
    int delayMs = 0;
};
// "500", "invalid-json", "hang" or "delay:MS"; empty when the text is none of them.
std::optional<ServerFault> ParseServerFault(std::string_view text);

struct ServerOptions {
    std::string certFile;  // PEM certificate chain the server presents
    std::string keyFile;   // its PEM private key
    std::string dbPath;
    nlohmann::ordered_json remoteConfig = nlohmann::ordered_json::object();  // the "Rc" answer
    std::string host = "127.0.0.1";
    size_t maxBodyBytes = 64 * 1024;
};

class BeaconlyticsServer {
public:
    explicit BeaconlyticsServer(ServerOptions options);
    ~BeaconlyticsServer();  // Stop
    BeaconlyticsServer(const BeaconlyticsServer&) = delete;
    BeaconlyticsServer& operator=(const BeaconlyticsServer&) = delete;

    // Opens the database, loads the certificate and starts listening on its own threads; port 0
    // picks a free one. False with the reason in error() when any of it fails.
    [[nodiscard]] bool Start(int port);
    // Releases hanging and delayed requests, stops listening and joins. Idempotent.
    void Stop();

    int port() const { return port_; }
    const std::string& error() const { return error_; }

    void SetFault(Endpoint endpoint, ServerFault fault);
    void ClearFaults();
    // Requests that reached an endpoint's handler (accepted or refused), for tests that wait on one.
    size_t receivedCount() const;
    // Thread-safe reads of the database for tests and --dump.
    [[nodiscard]] std::string Summary() const;
    [[nodiscard]] size_t RowCount(Endpoint endpoint) const;
    // The rows stored by an endpoint, in the order received.
    [[nodiscard]] std::vector<StoredRow> Rows(Endpoint endpoint) const;

private:
    struct Answer {
        int status = 200;
        std::string body;
    };
    Answer Handle(Endpoint endpoint, const std::string& body);
    Answer Store(Endpoint endpoint, const nlohmann::json& request, const std::string& raw);
    // Waits up to `ms` (forever when negative) or until Stop; false when stopped.
    bool Wait(int ms);

    ServerOptions options_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::unique_ptr<BeaconlyticsStore> store_;
    std::thread listener_;
    int port_ = 0;
    std::string error_;

    mutable std::mutex mutex_;  // the store, the faults, the counters and the stop flag
    std::condition_variable wake_;
    std::array<ServerFault, ENDPOINT_COUNT> faults_{};
    size_t received_ = 0;
    bool stopping_ = false;
};

}  // namespace tools
