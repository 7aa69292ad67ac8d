// The frame loop polls attached HTTP clients right after the main-thread queue, before the updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HttpPollSystem.h"
#include "engine/MainThreadQueue.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Steps a headless engine and compares the order in which queued jobs, client polls and component
// updates append to one string list. The fake clients and the update recorder write through this
// global pointer, which the fixture aims at its own vector in SetUp and resets in TearDown.
// Writers to the trace may therefore run only while a test of the fixture is running.
std::vector<std::string>* g_trace = nullptr;

class FakeHttpClient final : public HttpClient {
public:
    explicit FakeHttpClient(std::string tag) : tag_(std::move(tag)) {}
    bool Post(HttpRequest, Callback) override { return false; }
    void Poll() override {
        // The entry is written before the hook runs, so a hook that detaches clients still leaves
        // proof of this poll.
        g_trace->push_back(tag_ + ".poll");
        if (onPoll) onPoll();
    }
    size_t InFlightCount() const override { return inFlight; }
    void CancelAll() override {}
    std::function<void()> onPoll;
    size_t inFlight = 0;

private:
    std::string tag_;
};

class UpdateRecorder : public Behaviour {
public:
    void OnUpdate() override { g_trace->push_back("update"); }
};

class HttpPollSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        // The queue is static, so a job left over from another test would otherwise run here and
        // add to the trace.
        MainThreadQueue::Clear();
    }
    void TearDown() override {
        g_trace = nullptr;
        MainThreadQueue::Clear();
    }
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(HttpPollSystemTest, PollsEachAttachedClientOncePerFrameAfterTheQueueAndBeforeTheUpdates) {
    Harness h;
    h.BuildScene([](Scene& s) { s.CreateObject("o").AddComponent<UpdateRecorder>(); });
    FakeHttpClient a("a"), b("b");
    HttpPollSystem& polls = h.engine().GetSystem<HttpPollSystem>();
    polls.Attach(a);
    polls.Attach(b);
    polls.Attach(a);  // once is enough
    // Posted after the attaches yet expected first in the trace: the frame's stages set the order,
    // not these calls.
    MainThreadQueue::Post([] { g_trace->push_back("queued job"); });
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"queued job", "a.poll", "b.poll", "update"}));

    trace.clear();
    polls.Detach(a);
    h.Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"b.poll", "update", "b.poll", "update"}));
}

TEST_F(HttpPollSystemTest, AClientMayBeDetachedFromInsideAPoll) {
    Harness h;
    HttpPollSystem& polls = h.engine().GetSystem<HttpPollSystem>();
    FakeHttpClient a("a"), b("b");
    // Removes both the client being polled and the one still waiting for its turn, so b must be
    // skipped within the same frame.
    a.onPoll = [&] {
        polls.Detach(a);
        polls.Detach(b);
    };
    polls.Attach(a);
    polls.Attach(b);
    h.Step();
    h.Step();
    EXPECT_EQ(trace, std::vector<std::string>{"a.poll"});
    EXPECT_FALSE(polls.IsAttached(a));
    EXPECT_FALSE(polls.IsAttached(b));
}

TEST_F(HttpPollSystemTest, CountsTheRequestsInFlightOfTheAttachedClientsOnly) {
    Harness h;
    HttpPollSystem& polls = h.engine().GetSystem<HttpPollSystem>();
    FakeHttpClient a("a"), b("b");
    a.inFlight = 2;
    b.inFlight = 3;
    EXPECT_EQ(polls.InFlightCount(), 0u);
    polls.Attach(a);
    polls.Attach(b);
    // 2 and 3 add up to 5; once b is detached only the 2 of a remains.
    EXPECT_EQ(polls.InFlightCount(), 5u);
    polls.Detach(b);
    EXPECT_EQ(polls.InFlightCount(), 2u);
}
