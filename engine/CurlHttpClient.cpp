// The worker owns the multi handle and every easy handle; the main thread only queues transfers and
// takes finished ones, both under one lock, and wakes the worker with curl_multi_wakeup.
#include "engine/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

namespace {

// Sends HTTPS POST requests in the background and hands the results to their callbacks inside
// Poll. Post queues a Transfer in incoming_; Run takes it, StartTransfer gives it to libcurl, and
// FinishTransfer turns the outcome into a Finished that Deliver puts in finished_. The callbacks
// stay behind in callbacks_ and are matched to results by id. CancelAll raises a generation
// number, and work stamped with an older one is dropped.
constexpr int IDLE_WAIT_MS = 1000;  // the worker sleeps at most this long when nothing happens

bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    if (url.size() <= SCHEME.size()) return false;
    for (size_t i = 0; i < SCHEME.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
    }
    return true;
}

long TimeoutMs(float requested, float maximum) {
    if (!(maximum > 0)) maximum = 10.0f;
    // With a maximum of 10, a request for 3 gives 3000 ms, while 0 or 30 gives 10000. The floor of
    // 1 ms matters because libcurl does not read a time-out of 0 as an immediate one.
    float seconds = requested > 0 && requested < maximum ? requested : maximum;
    return std::max(1L, static_cast<long>(std::lround(static_cast<double>(seconds) * 1000.0)));
}

size_t AppendBody(char* data, size_t size, size_t count, void* userdata) {
    static_cast<std::string*>(userdata)->append(data, size * count);
    return size * count;
}

}  // namespace

// One request with the buffers libcurl points into while it runs. It lives on the heap behind a
// unique_ptr, so their addresses hold when a vector grows.
struct CurlHttpClient::Transfer {
    HttpRequest request;
    uint64_t id = 0;
    uint64_t generation = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string responseBody;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, because it refers to the header list and error buffer until it is
        // cleaned up.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

CurlHttpClient::CurlHttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {
    if (!GlobalInit() || !(multi_ = curl_multi_init())) {
        multi_ = nullptr;
        Log::Error("HTTP client: libcurl could not be initialised; requests are refused");
        return;
    }
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    CancelAll();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        // Run detaches its remaining handles from the multi handle on the way out, so it has to
        // end before that is freed.
        worker_.join();
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
}

bool CurlHttpClient::Post(HttpRequest request, Callback callback) {
    if (!multi_ || !IsHttpsUrl(request.url)) return false;
    // Finished requests count too until Poll takes them; a negative limit acts as 0 and refuses
    // everything.
    if (callbacks_.size() >= static_cast<size_t>(std::max(0, settings_.maxRequestsInFlight))) return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->id = nextId_++;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        transfer->generation = generation_;
        incoming_.push_back(std::move(transfer));
    }
    // The transfer has been moved away, so its id is recovered from nextId_. Registering after
    // queueing misses no result, as Poll runs on this same thread.
    callbacks_.emplace_back(nextId_ - 1, std::move(callback));
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return true;
}

void CurlHttpClient::Poll() {
    if (polling_) return;  // a callback polling again would disturb the batch being delivered
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        // Swapping the batch out lets callbacks run without the lock, which Post and CancelAll
        // take themselves.
        delivering_.swap(finished_);
    }
    polling_ = true;
    for (Finished& done : delivering_) {
        // Absent when a callback earlier in this batch cancelled everything.
        auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.first == done.id; });
        if (it == callbacks_.end()) continue;
        // Moved out and erased before the call, since the callback may Post or CancelAll and so
        // change callbacks_. Its place under the cap is free by then too.
        Callback callback = std::move(it->second);
        callbacks_.erase(it);
        if (!callback) continue;
        // An escaping exception would skip the rest of the batch and leave polling_ set, so later
        // Polls would return at once.
        try {
            callback(done.response);
        } catch (const std::exception& e) {
            Log::Exception(std::string("HTTP callback threw: ") + e.what());
        } catch (...) {
            Log::Exception("HTTP callback threw a non-standard exception");
        }
    }
    delivering_.clear();
    polling_ = false;
}

size_t CurlHttpClient::InFlightCount() const { return callbacks_.size(); }

void CurlHttpClient::CancelAll() {
    std::vector<std::pair<uint64_t, Callback>> dropped;
    dropped.swap(callbacks_);
    {
        std::lock_guard lock(mutex_);
        // Transfers already with libcurl belong to the worker; the new number makes it abandon
        // them and makes Deliver discard their late results.
        ++generation_;
        incoming_.clear();
        finished_.clear();
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The callbacks' captures are destroyed here, on the main thread, after the lock is released.
}

void CurlHttpClient::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> taken;
    for (;;) {
        uint64_t generation = 0;
        {
            // The requests and the generation are read under one lock, so they match; libcurl then
            // works without it and does not hold up Post or Poll.
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            taken.swap(incoming_);
            generation = generation_;
        }
        if (generation != activeGeneration_) {
            AbandonActive();
            activeGeneration_ = generation;
        }
        for (auto& transfer : taken) {
            if (transfer->generation == generation) StartTransfer(std::move(transfer));
        }
        taken.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) FinishTransfer(message->easy_handle, message->data.result);
        }
        // Returns early on socket activity or a wake-up. A wake-up sent before this call still
        // counts, so a request queued since the lock was released is picked up promptly.
        curl_multi_poll(multi, nullptr, 0, IDLE_WAIT_MS, nullptr);
    }
    AbandonActive();
}

void CurlHttpClient::StartTransfer(std::unique_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    t.easy = curl_easy_init();
    if (!t.easy) {
        // A failed start travels the same way as a result, so the callback hears of it in Poll.
        Finished done{t.id, {}};
        done.response.error = "libcurl could not create a transfer";
        Deliver(t.generation, std::move(done));
        return;
    }
    const long timeoutMs = TimeoutMs(t.request.timeoutSeconds, settings_.maxTimeoutSeconds);
    for (const auto& [name, value] : t.request.headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    // No "100-continue" round trip before larger bodies.
    t.headers = curl_slist_append(t.headers, "Expect:");

    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Covers the whole transfer, connecting included, so the two limits do not add up.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy the body, so it must stay unchanged in the Transfer until the handle
    // is done. The explicit size lets it contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t.responseBody);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        Finished done{t.id, {}};
        done.response.error = "libcurl could not start the transfer";
        Deliver(t.generation, std::move(done));
        return;
    }
    active_.push_back(std::move(transfer));
}

void CurlHttpClient::FinishTransfer(void* easyHandle, int codeValue) {
    CURL* easy = static_cast<CURL*>(easyHandle);
    const auto code = static_cast<CURLcode>(codeValue);
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& t) { return t->easy == easy; });
    if (it == active_.end()) return;
    // Held locally so the handle stays usable for the query below; it is freed on return, after
    // being detached from the multi handle.
    std::unique_ptr<Transfer> transfer = std::move(*it);
    active_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);

    Finished done{transfer->id, {}};
    HttpResponse& response = done.response;
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Means a response arrived, whatever its status: when ok() rejects a 404, this stays true
        // and the error reads HTTP 404.
        response.completed = true;
        response.status = status;
        response.body = std::move(transfer->responseBody);
        if (!response.ok()) response.error = "HTTP " + std::to_string(status);
    } else {
        response.error = transfer->errorText[0] != '\0' ? std::string(transfer->errorText) : curl_easy_strerror(code);
    }

    Deliver(transfer->generation, std::move(done));
}

void CurlHttpClient::Deliver(uint64_t generation, Finished done) {
    // The same lock guards the increment in CancelAll: a transfer of generation 3 that ends after
    // the number became 4 never reaches finished_.
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;  // cancelled while it ran
    finished_.push_back(std::move(done));
}

void CurlHttpClient::AbandonActive() {
    // Each handle must leave the multi handle before clear() frees it. Nothing is delivered, as
    // CancelAll has already dropped the callbacks.
    for (auto& transfer : active_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    active_.clear();
}

}  // namespace engine
