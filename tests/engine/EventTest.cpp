// Event snapshot semantics, identity removal, owner pruning, handler exceptions and list memory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {
// A component, so its handlers belong to a game object that can be destroyed while the event still
// lists them.
struct Listener : Behaviour {
    std::vector<int> got;
    // Used only by OnValueOnce, so it must be set before an event with that handler is raised.
    Event<int>* event = nullptr;
    void OnValue(int v) { got.push_back(v); }
    void OnValueOnce(int v) {
        got.push_back(v);
        event->Unsubscribe<&Listener::OnValueOnce>(this);
    }
};
}  // namespace

TEST(EventTest, RaisesInOrderAndRemovesByIdentity) {
    Harness h;
    h.BuildScene([](Scene&) {});
    auto& a = CreateGameObject("a").AddComponent<Listener>();
    auto& b = CreateGameObject("b").AddComponent<Listener>();
    Event<int> e;
    std::vector<int> order;
    e.Subscribe<&Listener::OnValue>(&a);
    // A lambda has no object and method to be found by, so the returned token is the only handle
    // for removing it.
    auto token = e.Subscribe([&](int v) { order.push_back(v * 10); });
    e.Subscribe<&Listener::OnValue>(&b);
    e.Raise(1);
    e.Unsubscribe<&Listener::OnValue>(&a);
    e.Unsubscribe<&Listener::OnValue>(&a);  // not registered any more: nothing happens
    e.Unsubscribe(token);
    // Only b is still registered: a keeps just the 1, the lambda just 1 * 10, and b gets both
    // values.
    e.Raise(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    EXPECT_EQ(order, (std::vector<int>{10}));
}

TEST(EventTest, SubscribeFirstRunsAheadOfEarlierHandlersAndUnsubscribesByIdentity) {
    Harness h;
    h.BuildScene([](Scene&) {});
    auto& first = CreateGameObject("first").AddComponent<Listener>();
    Event<int> e;
    // One log for every handler: the listener's own.
    e.Subscribe([&](int v) { first.got.push_back(v * 10); });
    e.Subscribe([&](int v) { first.got.push_back(v * 100); });
    // Subscribed third but must run first. With 1 raised the shared log reads 1, 10, 100, -1: the
    // later handlers keep their own order behind it.
    e.SubscribeFirst<&Listener::OnValue>(&first);
    e.Subscribe([&](int v) { first.got.push_back(-v); });
    e.Raise(1);
    EXPECT_EQ(first.got, (std::vector<int>{1, 10, 100, -1}));
    first.got.clear();
    e.Unsubscribe<&Listener::OnValue>(&first);
    // Without the listener the same raise logs only 2 * 10, 2 * 100 and -2.
    e.Raise(2);
    EXPECT_EQ(first.got, (std::vector<int>{20, 200, -2}));
}

TEST(EventTest, ChangesDuringARaiseApplyToTheNextRaise) {
    Harness h;
    h.BuildScene([](Scene&) {});
    auto& self = CreateGameObject("self").AddComponent<Listener>();
    Event<int> e;
    self.event = &e;
    std::vector<int> late;
    // The handler that removes the victim has to be registered ahead of it, so it captures this
    // variable by reference and finds the real token there once the raise starts.
    Event<int>::Token victim = 0;
    e.Subscribe<&Listener::OnValueOnce>(&self);
    e.Subscribe([&](int) {
        e.Unsubscribe(victim);                           // removed during the raise: still called this time
        e.Subscribe([&](int v) { late.push_back(v); });  // added during the raise: called next time
    });
    std::vector<int> victimGot;
    victim = e.Subscribe([&](int v) { victimGot.push_back(v); });
    e.Raise(1);
    // Calls the handler added during the first raise and adds another, which has to wait in turn.
    // So late holds a single 2, not two.
    e.Raise(2);
    EXPECT_EQ(self.got, (std::vector<int>{1}));
    EXPECT_EQ(victimGot, (std::vector<int>{1}));
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(EventTest, DestroyedOwnersArePrunedAndExceptionsDoNotStopTheRaise) {
    Harness h;
    h.BuildScene([](Scene&) {});
    auto& gone = CreateGameObject("gone").AddComponent<Listener>();
    Event<int> e;
    e.Subscribe<&Listener::OnValue>(&gone);
    e.Subscribe([](int) { throw std::runtime_error("boom"); });
    int after = 0;
    e.Subscribe([&](int) { ++after; });
    Destroy(&gone.gameObject());
    h.Step();
    e.Raise(5);  // must not touch the destroyed listener
    // This handler comes after the throwing one, so a count of 1 shows that the raise went on.
    EXPECT_EQ(after, 1);
    // Of three handlers only the destroyed listener's is gone; throwing does not cost a handler
    // its place.
    EXPECT_EQ(e.HandlerCount(), 2u);
    EXPECT_TRUE(h.HasLog(LogType::Exception, "boom"));
}

TEST(EventTest, ListenersComingAndGoingDuringRaisesTakeNoNewMemory) {
    BlockPool::ReleaseFree();
    const auto poolAllocations = [] { return BlockPool::GetStats().allocations; };
    const uint64_t start = BlockPool::GetStats().heapAllocations;
    Event<int> e;
    // Room for the largest list in a round: 3 permanent handlers and 5 transient ones.
    e.Reserve(8);
    int permanent = 0, once = 0, transient = 0;
    for (int i = 0; i < 3; ++i) e.Subscribe([&](int) { ++permanent; });
    Event<int>::Token onceToken = 0;
    std::vector<Event<int>::Token> transients;
    // Sized ahead so that storing the five tokens does not allocate between the two readings of
    // the pool.
    transients.reserve(5);
    // A handler leaving during the raise (as the path manager does on a death) copies the list;
    // the copy keeps the reserved room, so five more listeners fit without touching the pool.
    const auto round = [&] {
        // The lambda reads onceToken by reference when it runs, by which time the assignment is
        // done.
        onceToken = e.Subscribe([&](int) {
            ++once;
            e.Unsubscribe(onceToken);
        });
        e.Raise(1);
        const uint64_t beforeJoining = poolAllocations();
        for (int i = 0; i < 5; ++i) transients.push_back(e.Subscribe([&](int) { ++transient; }));
        EXPECT_EQ(poolAllocations(), beforeJoining) << "the copy lost the reserved room";
        // Reaches the 3 permanent and 5 transient handlers; the one-time handler is already out.
        e.Raise(2);
        for (Event<int>::Token t : transients) e.Unsubscribe(t);
        transients.clear();
    };
    // The first round may take fresh memory. The 30 after it must manage with what the pool then
    // holds.
    round();
    const uint64_t warm = BlockPool::GetStats().heapAllocations;
    EXPECT_GT(warm, start);  // the lists do come from the pool
    for (int i = 0; i < 30; ++i) round();
    EXPECT_EQ(BlockPool::GetStats().heapAllocations, warm) << "copies during raises took new memory";
    // 3 handlers, 2 raises a round and 31 rounds, the warm-up included, make 186 calls.
    EXPECT_EQ(permanent, 3 * 2 * 31);
    EXPECT_EQ(once, 31);
    EXPECT_EQ(transient, 5 * 31);
    EXPECT_EQ(e.HandlerCount(), 3u);
}
