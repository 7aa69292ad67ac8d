// HTTPS POST for the game's outside services: requests run on a worker thread, and their results
// are handed to the main thread in Poll, which the engine calls once per frame before the updates.
// Certificates and host names are always verified (a private CA is trusted through a CA bundle
// file); there is no switch that turns verification off. Only https URLs are accepted, and redirects
// are not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;  // https://host[:port]/path
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    float timeoutSeconds = 10.0f;  // whole transfer, real time; clamped to the client's maximum
};

struct HttpResponse {
    bool completed = false;  // the transfer finished and a status line was received
    long status = 0;         // HTTP status when completed
    std::string body;
    std::string error;  // the transport's error text when not completed, or "HTTP <status>"
    // Completed with a status below 400.
    bool ok() const { return completed && status > 0 && status < 400; }
};

struct HttpClientSettings {
    std::string caFile;          // extra trusted authorities (PEM); empty: the system's bundle
    int maxRequestsInFlight = 16;  // a Post beyond it is refused
    float maxTimeoutSeconds = 10.0f;
};

// The transport the SDK uses; the production one is CurlHttpClient, tests may substitute their own.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;

    // Starts a POST. Returns false without starting anything when the URL is not https or the cap
    // of requests in flight is reached (the callback is then never called; the caller logs).
    // Otherwise the callback is called exactly once, on the main thread inside Poll.
    [[nodiscard]] virtual bool Post(HttpRequest request, Callback callback) = 0;
    // Main thread: calls the callbacks of the requests finished since the last Poll.
    virtual void Poll() = 0;
    virtual size_t InFlightCount() const = 0;
    // Abandons every request in flight; their callbacks are not called (quit).
    virtual void CancelAll() = 0;
};

}  // namespace engine
