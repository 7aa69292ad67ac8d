// The libcurl client against the local backend over loopback HTTPS: answers delivered only inside
// Poll on the main thread, every failure ending its request once with a clear error, the https-only
// rule, the in-flight cap, cancelling, and a prompt shutdown with a request held open.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/CurlHttpClient.h"
#include "tests/common/LoopbackHttps.h"

using engine::CurlHttpClient;
using engine::HttpClientSettings;
using engine::HttpRequest;
using engine::HttpResponse;
using gk::test::LoopbackHttps;
using tools::Endpoint;
using tools::ServerFault;

namespace {

using Clock = std::chrono::steady_clock;

// The event_data value is itself JSON held in a string, hence the escaped quotes. The name in this
// body is the one the first test later looks for in the server's summary.
const std::string EVENT_BODY =
    R"({"gaid":"ga-1","seid":"se-1","event_name":"Beacon_Custom:daily_claimed","event_data":"{\"value\":1}"})";

// The default of 5 s equals the maximum set in TrustingThe. The failure cases pass 1 s instead, so
// a request that is never answered times out well inside the 5 s that PollUntil waits by default.
HttpRequest EventRequest(const std::string& url, float timeoutSeconds = 5.0f) {
    HttpRequest request;
    request.url = url;
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    request.body = EVENT_BODY;
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

// Records each callback with the thread it ran on and whether Poll was running at the time.
struct Delivery {
    // A copy, since the callback only gets a reference and the checks run after Poll has returned.
    HttpResponse response;
    std::thread::id thread;
    bool insidePoll = false;
};

// The callbacks it hands out hold its address, so the recorder must stay where it is while the
// client may still run one of them. Its members have no lock: they rely on callbacks running on
// the thread that polls, which the first test checks.
class Recorder {
public:
    explicit Recorder(CurlHttpClient& client) : client_(client) {}

    // The callback reads polling_ when it runs, not when it is made, so a call from outside
    // PollOnce is recorded with insidePoll false. One recorder can serve several requests, each
    // adding its own entry.
    engine::HttpClient::Callback Callback() {
        return [this](const HttpResponse& response) { deliveries.push_back({response, std::this_thread::get_id(), polling_}); };
    }
    // Polls like the frame loop (every few milliseconds) until `count` callbacks came or `limit` passed.
    void PollUntil(size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        // Reaching the limit is not reported, so callers check the number of deliveries
        // themselves. Asking for one more than expected turns this into a check that nothing else
        // comes: the loop then polls for the whole limit.
        const auto end = Clock::now() + limit;
        while (deliveries.size() < count && Clock::now() < end) {
            PollOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void PollOnce() {
        polling_ = true;
        client_.Poll();
        polling_ = false;
    }

    std::vector<Delivery> deliveries;

private:
    CurlHttpClient& client_;
    bool polling_ = false;
};

// Trusts the certificate authority of this one backend, so a client built from these settings can
// complete the TLS handshake with it. Tests change the returned copy, or pass a small cap, to
// provoke a refusal.
HttpClientSettings TrustingThe(const LoopbackHttps& backend, int maxInFlight = 16) {
    HttpClientSettings settings;
    settings.caFile = backend.caFile();
    settings.maxRequestsInFlight = maxInFlight;
    settings.maxTimeoutSeconds = 5.0f;
    return settings;
}

}  // namespace

TEST(CurlHttpClient, PostsTheBodyAndDeliversTheAnswerOnlyInsidePollOnTheMainThread) {
    LoopbackHttps backend;
    CurlHttpClient client(TrustingThe(backend));
    Recorder recorder(client);
    ASSERT_TRUE(client.Post(EventRequest(backend.Url("/v1/customEvent")), recorder.Callback()));
    // A request counts as in flight from the moment Post accepts it, before any Poll.
    EXPECT_EQ(client.InFlightCount(), 1u);

    // Answered by the server while nobody polls: nothing is delivered yet.
    const auto end = Clock::now() + std::chrono::seconds(5);
    // Waits on the server's own record of the event and never calls Poll, so the request has to
    // travel without help from this thread.
    while (backend.server().RowCount(Endpoint::CustomEvent) == 0 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The server's row can appear before the client has read the answer. The pause gives the
    // answer time to arrive, so the empty list below shows it being held back and not merely being
    // late.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(recorder.deliveries.empty());

    recorder.PollUntil(1);
    ASSERT_EQ(recorder.deliveries.size(), 1u);
    const Delivery& delivery = recorder.deliveries[0];
    EXPECT_TRUE(delivery.response.ok()) << delivery.response.error;
    EXPECT_EQ(delivery.response.status, 200);
    EXPECT_EQ(delivery.response.body, "{}");
    EXPECT_TRUE(delivery.response.error.empty());
    EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    EXPECT_TRUE(delivery.insidePoll);
    EXPECT_EQ(client.InFlightCount(), 0u);
    EXPECT_NE(backend.server().Summary().find("Beacon_Custom:daily_claimed: 1"), std::string::npos);

    // Asks for a second delivery that must not come, which keeps polling for the full 30 ms.
    recorder.PollUntil(2, std::chrono::milliseconds(30));
    EXPECT_EQ(recorder.deliveries.size(), 1u) << "a callback runs exactly once";
}

// Each case gets its own backend, client and recorder, so faults, counters and connections do not
// carry over from one to the next.
TEST(CurlHttpClient, EveryFailureEndsItsRequestOnceWithAClearError) {
    constexpr auto THIS_HOST = gk::test::ServedCertificate::ForThisHost;
    constexpr auto OTHER_HOST = gk::test::ServedCertificate::ForOtherHost;
    struct Case {
        const char* name;
        std::function<void(LoopbackHttps&)> script;  // faults to set on the server
        bool trustTheServer;
        // The backend still starts in this case, but the request goes to a port where nothing
        // listens.
        bool refusedPort;
        gk::test::ServedCertificate served;
        // Whether an HTTP answer came back at all, whatever its status. A 500 is completed with
        // status 500 and still not ok; a refused connection or a time-out is not completed and has
        // status 0.
        bool completed;
        long status;
        // Some fragments leave out the first letter so that either case matches: "onnect" is found
        // in both "Connection" and "connect", "imed out" in both "Timed out" and "timed out".
        const char* errorFragment;
    };
    const std::vector<Case> cases = {
        {"connection refused", nullptr, true, true, THIS_HOST, false, 0, "onnect"},
        {"untrusted certificate", nullptr, false, false, THIS_HOST, false, 0, "certificate"},
        {"certificate for another host", nullptr, true, false, OTHER_HOST, false, 0, "host"},
        {"HTTP 500", [](LoopbackHttps& b) { b.server().SetFault(Endpoint::CustomEvent, {ServerFault::Kind::ServerError, 0}); },
         true, false, THIS_HOST, true, 500, "HTTP 500"},
        {"never answers", [](LoopbackHttps& b) { b.server().SetFault(Endpoint::CustomEvent, {ServerFault::Kind::Hang, 0}); },
         true, false, THIS_HOST, false, 0, "imed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttps backend(nlohmann::ordered_json::object(), c.served);
        // A case with nullptr holds an empty std::function, and calling that would throw, so it is
        // tested first.
        if (c.script) c.script(backend);
        HttpClientSettings settings = TrustingThe(backend);
        // Only the client's trust changes here; the server keeps its certificate for this host.
        // That separates this failure from the one where the host name is wrong.
        if (!c.trustTheServer) settings.caFile = backend.untrustedCaFile();
        CurlHttpClient client(settings);
        Recorder recorder(client);
        const std::string url = c.refusedPort ? fmt::format("https://127.0.0.1:{}/v1/customEvent", gk::test::UnusedLoopbackPort())
                                              : backend.Url("/v1/customEvent");
        ASSERT_TRUE(client.Post(EventRequest(url, 1.0f), recorder.Callback()));
        recorder.PollUntil(1);
        // The first call returns as soon as one callback came; this one looks 20 ms longer for a
        // second.
        recorder.PollUntil(2, std::chrono::milliseconds(20));
        ASSERT_EQ(recorder.deliveries.size(), 1u);
        const HttpResponse& response = recorder.deliveries[0].response;
        EXPECT_FALSE(response.ok());
        EXPECT_EQ(response.completed, c.completed);
        EXPECT_EQ(response.status, c.status);
        EXPECT_NE(response.error.find(c.errorFragment), std::string::npos) << response.error;
        EXPECT_EQ(client.InFlightCount(), 0u);
        // In both certificate cases the handshake fails before the request is sent, so the server
        // must not have counted any request, body included.
        if (!c.trustTheServer || c.served == OTHER_HOST) {
            EXPECT_EQ(backend.server().receivedCount(), 0u) << "nothing reaches an unverified server";
        }
    }
}

TEST(CurlHttpClient, OnlyHttpsUrlsAreAccepted) {
    LoopbackHttps backend;
    CurlHttpClient client(TrustingThe(backend));
    bool called = false;
    // Uses the backend's real port, so a client that did send plain HTTP would at least reach a
    // listening socket.
    const std::string plain = fmt::format("http://127.0.0.1:{}/v1/customEvent", backend.port());
    for (const std::string& url : {plain, std::string("ftp://127.0.0.1/x"), std::string("https://"), std::string(""),
                                   std::string("127.0.0.1/v1/customEvent"), std::string(" https://127.0.0.1/")}) {
        // A refused Post returns false and drops the callback: the caller learns of it from the
        // return value alone. Besides other schemes, the list has an address without a host, an
        // empty one, one without a scheme and one with a leading space.
        EXPECT_FALSE(client.Post(EventRequest(url), [&](const HttpResponse&) { called = true; })) << url;
    }
    EXPECT_EQ(client.InFlightCount(), 0u);
    // Gives a callback that was wrongly queued its chance to run before the check.
    client.Poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(backend.server().receivedCount(), 0u);

    // The scheme is case-insensitive, as in any URL.
    Recorder recorder(client);
    ASSERT_TRUE(client.Post(EventRequest(fmt::format("HTTPS://127.0.0.1:{}/v1/customEvent", backend.port())), recorder.Callback()));
    recorder.PollUntil(1);
    ASSERT_EQ(recorder.deliveries.size(), 1u);
    EXPECT_TRUE(recorder.deliveries[0].response.ok()) << recorder.deliveries[0].response.error;
}

TEST(CurlHttpClient, TheInFlightCapRefusesBeyondItUntilCancelAllFreesIt) {
    LoopbackHttps backend;
    // With the server holding every request open, no slot can free itself while the cap is tested.
    backend.server().SetFault(Endpoint::CustomEvent, {ServerFault::Kind::Hang, 0});
    CurlHttpClient client(TrustingThe(backend, 2));
    int called = 0;
    auto count = [&](const HttpResponse&) { ++called; };
    const std::string url = backend.Url("/v1/customEvent");
    EXPECT_TRUE(client.Post(EventRequest(url), count));
    EXPECT_TRUE(client.Post(EventRequest(url), count));
    // The cap is 2 and two requests are open, so the third is refused and the count stays at 2.
    EXPECT_FALSE(client.Post(EventRequest(url), count));
    EXPECT_EQ(client.InFlightCount(), 2u);

    // Both reach the server (and hang there); cancelling drops them without a callback.
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (backend.server().receivedCount() < 2 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(backend.server().receivedCount(), 2u);
    // The count must drop to 0 at once, without a Poll in between.
    client.CancelAll();
    EXPECT_EQ(client.InFlightCount(), 0u);

    backend.server().ClearFaults();
    Recorder recorder(client);
    // Two accepted posts show that cancelling gave back both slots, not just one.
    EXPECT_TRUE(client.Post(EventRequest(url), recorder.Callback()));
    EXPECT_TRUE(client.Post(EventRequest(url), recorder.Callback()));
    recorder.PollUntil(2);
    EXPECT_EQ(recorder.deliveries.size(), 2u);
    // Still 0 after the polling above, so neither the two cancelled requests nor the refused one
    // ran its callback late.
    EXPECT_EQ(called, 0);
}

TEST(CurlHttpClient, CancelAllDropsAnswersThatArrivedButWereNotYetPolled) {
    LoopbackHttps backend;
    CurlHttpClient client(TrustingThe(backend));
    bool called = false;
    ASSERT_TRUE(client.Post(EventRequest(backend.Url("/v1/customEvent")), [&](const HttpResponse&) { called = true; }));
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (backend.server().RowCount(Endpoint::CustomEvent) == 0 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Lets the answer get from the server to the client, so that CancelAll meets a finished
    // request waiting for Poll rather than one still under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.CancelAll();
    client.Poll();
    EXPECT_FALSE(called);
}

TEST(CurlHttpClient, ACallbackThatCancelsStopsTheRestOfItsBatch) {
    LoopbackHttps backend;
    CurlHttpClient client(TrustingThe(backend));
    int called = 0;
    // Calls back into the client while its Poll is handing out answers, so Poll must cope with its
    // pending answers being dropped under it.
    auto cancelling = [&](const HttpResponse&) {
        ++called;
        client.CancelAll();
    };
    const std::string url = backend.Url("/v1/customEvent");
    ASSERT_TRUE(client.Post(EventRequest(url), cancelling));
    ASSERT_TRUE(client.Post(EventRequest(url), cancelling));
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (backend.server().RowCount(Endpoint::CustomEvent) < 2 && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both answers should be waiting by now, so that one Poll finds them together as a batch.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.Poll();
    // A second Poll would bring out an answer that was only put off. The count of 1 below means
    // the second request was dropped for good.
    client.Poll();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST(CurlHttpClient, DestroyingTheClientWithARequestHeldOpenReturnsPromptly) {
    LoopbackHttps backend;
    backend.server().SetFault(Endpoint::CustomEvent, {ServerFault::Kind::Hang, 0});
    bool called = false;
    // Declared outside the block, like the flag the callback refers to, so both can be checked
    // once the client is gone.
    std::chrono::steady_clock::duration shutdown{};
    {
        auto client = std::make_unique<CurlHttpClient>(TrustingThe(backend));
        ASSERT_TRUE(client->Post(EventRequest(backend.Url("/v1/customEvent")), [&](const HttpResponse&) { called = true; }));
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (backend.server().receivedCount() == 0 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Makes sure the request is really open at the server; otherwise the destructor might have
        // nothing to interrupt.
        ASSERT_EQ(backend.server().receivedCount(), 1u);
        const auto start = Clock::now();
        // Destroys the client here, between the two clock readings, instead of at the end of the
        // block.
        client.reset();
        shutdown = Clock::now() - start;
    }
    EXPECT_FALSE(called);
    // A hang guard, not a timing target: the worker must not wait for the request's 5 s time-out.
    EXPECT_LT(shutdown, std::chrono::seconds(3));
}
