// The production HttpClient: libcurl (over OpenSSL) driven by one worker thread with a multi handle.
//
// Implements: POST with headers and body; peer and host-name verification always on, with an optional
// extra CA bundle; https as the only protocol and no redirects; connect and whole-transfer time-outs
// bounded by the settings' maximum; a cap on requests in flight (Post refuses beyond it); results
// handed to the main thread in Poll; CancelAll; a destructor that abandons what is in flight and
// joins the worker at once, even while a server holds a request open.
// Deliberately not: retries, cookies, proxies of its own, response size limits, streaming bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/HttpClient.h"

namespace engine {

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpClientSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Post, Poll, InFlightCount and CancelAll belong to the main thread, which alone holds the
    // callbacks (so none is ever called or destroyed on the worker).
    [[nodiscard]] bool Post(HttpRequest request, Callback callback) override;
    // Does not block on a transfer and, with nothing finished, allocates nothing.
    void Poll() override;
    size_t InFlightCount() const override;
    void CancelAll() override;

    const HttpClientSettings& settings() const { return settings_; }
    // False when libcurl could not be set up (logged once); every Post is then refused.
    bool valid() const { return multi_ != nullptr; }

private:
    struct Transfer;
    struct Finished {
        uint64_t id = 0;
        HttpResponse response;
    };

    void Run();
    void StartTransfer(std::unique_ptr<Transfer> transfer);
    void FinishTransfer(void* easy, int code);
    void Deliver(uint64_t generation, Finished done);
    void AbandonActive();

    HttpClientSettings settings_;
    void* multi_ = nullptr;  // CURLM*, touched by the worker (and by the wake-up call)

    // Main thread only: the callbacks of the requests in flight, by request id.
    std::vector<std::pair<uint64_t, Callback>> callbacks_;
    std::vector<Finished> delivering_;  // Poll's batch, reused
    uint64_t nextId_ = 1;
    bool polling_ = false;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;  // posted, not yet given to curl
    std::vector<Finished> finished_;                   // done, waiting for Poll
    uint64_t generation_ = 0;                          // raised by CancelAll
    bool stopping_ = false;

    std::vector<std::unique_ptr<Transfer>> active_;  // worker only
    uint64_t activeGeneration_ = 0;                  // worker only
    std::thread worker_;
};

}  // namespace engine
