// Main-thread cost of the publisher SDK in a running game. BM_RaiseAnalyticsEvent: one analytics
// event raised the way the game raises it, with every adapter of the game registered and the
// Beaconlytics client sending a request per event (target: at most 20 µs, no allocation growth).
// BM_PollInFlight: the HTTP client's per-frame poll with 100 requests in flight and none finished.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "bench/common/BenchDataDirectory.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/BootstrapScene.h"
#include "content/scenes/GameScenes.h"
#include "engine/Application.h"
#include "engine/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/HttpClient.h"
#include "engine/HttpPollSystem.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "monetization/GameEvents.h"
#include "sdk/BeaconBeaconlytics.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The Beaconlytics backend at the transport: Post only queues, and Poll (the engine's per-frame
// hand-over) answers everything queued, as a backend on the same machine would by the next frame.
// A fake rather than CurlHttpClient against a silent loopback listener: the client sends events
// only once its session has opened, which needs an answering backend, and a backend that never
// answers would hold the client at its cap of requests in flight, where events are dropped unsent.
// What is measured is the main thread's part: building and handing over the request, and its answer.
class AnsweringHttpClient final : public engine::HttpClient {
public:
    AnsweringHttpClient() {
        queued_.reserve(64);
        answering_.reserve(64);
    }

    bool Post(engine::HttpRequest request, Callback callback) override {
        queued_.push_back({std::move(request.url), std::move(callback)});
        ++posted_;
        return true;
    }
    void Poll() override {
        answering_.swap(queued_);  // an answer's callback may post again
        for (Queued& q : answering_) {
            engine::HttpResponse response;
            response.completed = true;
            response.status = 200;
            response.body = BodyFor(q.url);
            q.callback(response);
        }
        answering_.clear();
    }
    size_t InFlightCount() const override { return queued_.size(); }
    void CancelAll() override { queued_.clear(); }

    uint64_t posted() const { return posted_; }

private:
    struct Queued {
        std::string url;
        Callback callback;
    };
    static const char* BodyFor(const std::string& url) {
        if (url.ends_with("/v1/newSession")) return R"({"GaID":"ga","BuID":"bu","DeID":"de","GeID":"ge","SeID":"se","SeNo":1})";
        if (url.ends_with("/v1/handleRemoteConfig")) return R"({"T":false,"ExID":"","ExIDX":"","Rc":{}})";
        return "{}";
    }

    std::vector<Queued> queued_;
    std::vector<Queued> answering_;
    uint64_t posted_ = 0;
};

// Bytes in use in the main thread's heap arena: glibc serves other threads from arenas of their
// own, so the recorders' writers and the transport's worker do not blur it.
size_t HeapBytesInUse() { return mallinfo2().uordblks; }

// The game from a first launch to its menu, with the Beaconlytics client enabled and its
// transport replaced by the answering fake before the start-up pipeline's first step.
class SdkWorld {
public:
    SdkWorld() : data_("sdk_bench") {
        if (!data_.ok()) {
            error_ = "no data directory";
            return;
        }
        const game::LoadResult loaded = content_.Load();
        if (!loaded.ok) {
            error_ = loaded.errors.empty() ? "content did not load" : "content: " + loaded.errors.front();
            return;
        }
        // Never dialled: the fake answers in place of the backend.
        content_.sdk().beaconlytics_isEnabled = true;
        content_.sdk().beaconlytics_eventUrl = "https://127.0.0.1:9";
        content_.sdk().beaconlytics_apiUrl = "https://127.0.0.1:9";
        game::RegisterGameScenes(engine_, content_);
        engine_.LoadSceneNow(game::BOOTSTRAP_SCENE);
        client_ = engine_.FindObjectOfType<beacon::BeaconBeaconlytics>(true);
        if (!client_) {
            error_ = "no Beaconlytics client in the bootstrap scene";
            return;
        }
        client_->SetHttpClient(&http_);
        engine_.GetSystem<engine::HttpPollSystem>().Attach(http_);
        for (int frame = 0; frame < 600 && engine_.activeScene().buildIndex() != game::MENU_SCENE; ++frame) engine_.Step(FRAME);
        if (engine_.activeScene().buildIndex() != game::MENU_SCENE) error_ = "the menu scene never came";
        else if (!client_->ShouldExecute()) error_ = "the Beaconlytics session did not open";
        else if (!game::GameEvents::Instance()) error_ = "no GameEvents";
    }
    ~SdkWorld() {
        if (client_) engine_.GetSystem<engine::HttpPollSystem>().Detach(http_);
    }

    const std::string& error() const { return error_; }
    AnsweringHttpClient& http() { return http_; }
    const beacon::BeaconBeaconlytics& client() const { return *client_; }

private:
    gk::bench::BenchDataDirectory data_;
    game::ContentDatabase content_;
    AnsweringHttpClient http_;  // outlives the engine, whose client points at it
    engine::Engine engine_;
    beacon::BeaconBeaconlytics* client_ = nullptr;
    std::string error_;
};

// One revive event through GameEvents into the facade, which fans it out to every analytics
// adapter; then the frame's poll, where the backend's answer to the event's request arrives.
void RaiseOneEvent(AnsweringHttpClient& http) {
    game::GameEvents::LogPlayerRevive("Rewarded");
    http.Poll();
}

void BM_RaiseAnalyticsEvent(benchmark::State& state) {
    engine::Log::SetStderrMinimum(engine::LogType::Exception);
    engine::Application::SetHeadless(true);
    engine::Screen::SetSize(540, 960);
    {
        SdkWorld world;
        if (!world.error().empty()) {
            state.SkipWithError(world.error().c_str());
            engine::Log::SetStderrMinimum(engine::LogType::Log);
            return;
        }
        AnsweringHttpClient& http = world.http();
        // The stand-ins keep their last few thousand records in memory by design; past that,
        // memory held must stay flat however many events follow.
        for (int i = 0; i < 5000; ++i) RaiseOneEvent(http);
        const uint64_t postedBefore = http.posted();
        const size_t heapBefore = HeapBytesInUse();
        {
            gk::bench::AllocationReport allocations(state);
            for (auto _ : state) RaiseOneEvent(http);
        }
        const auto iterations = static_cast<double>(state.iterations());
        const auto heapGrowth = static_cast<double>(HeapBytesInUse()) - static_cast<double>(heapBefore);
        state.counters["retained_bytes_per_event"] = iterations > 0 ? heapGrowth / iterations : 0.0;
        state.counters["requests_per_event"] = iterations > 0 ? static_cast<double>(http.posted() - postedBefore) / iterations : 0.0;
        state.counters["requests_in_flight"] = static_cast<double>(world.client().api().requestsInFlight());
    }
    engine::Log::SetStderrMinimum(engine::LogType::Log);
}
BENCHMARK(BM_RaiseAnalyticsEvent)->Unit(benchmark::kMicrosecond);

// The per-frame poll of the HTTP client with 100 requests in flight and none finished: they go to
// a loopback socket that takes connections and never reads, so every request stays open.
void BM_PollInFlight(benchmark::State& state) {
    constexpr int REQUESTS = 100;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, REQUESTS * 2) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    engine::HttpClientSettings settings;
    settings.maxRequestsInFlight = REQUESTS;
    settings.maxTimeoutSeconds = 120.0f;  // longer than the benchmark runs
    int answered = 0;
    {
        engine::CurlHttpClient client(settings);
        const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/v1/customEvent";
        for (int i = 0; i < REQUESTS; ++i) {
            engine::HttpRequest request;
            request.url = url;
            request.body = "{}";
            request.timeoutSeconds = settings.maxTimeoutSeconds;
            if (!client.Post(std::move(request), [&answered](const engine::HttpResponse&) { ++answered; })) {
                state.SkipWithError("a request was refused");
                break;
            }
        }
        client.Poll();
        {
            gk::bench::AllocationReport allocations(state);
            for (auto _ : state) client.Poll();
        }
        state.counters["in_flight"] = static_cast<double>(client.InFlightCount());
    }
    state.counters["answered"] = answered;
    ::close(listener);
}
BENCHMARK(BM_PollInFlight)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
