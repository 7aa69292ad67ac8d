// The stand-ins' worker thread: jobs by due time on a thread of their own, and stopping with jobs left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/WorkerThread.h"

using namespace std::chrono_literals;
using platform::WorkerThread;

TEST(WorkerThread, RunsJobsByDueTimeOnItsOwnThread) {
    std::mutex mutex;
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> done{0};
    // Declared after the state its jobs refer to, so it is destroyed before that state.
    WorkerThread worker("Test");
    auto job = [&](std::string name) {
        // The name is captured by copy because the parameter is gone by the time the job runs.
        return [&, name] {
            std::lock_guard lock(mutex);
            order.push_back(name);
            threads.push_back(std::this_thread::get_id());
            // Counted last, so once the main thread reads 3 all three entries have been recorded.
            ++done;
        };
    };
    // Posted first but due last, so the expected order shows that due time outranks posting order,
    // while the two jobs without a delay keep theirs.
    worker.Post(job("late"), 60ms);
    worker.Post(job("first"));
    worker.Post(job("second"));
    while (done.load() < 3) std::this_thread::sleep_for(1ms);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late"}));
    for (std::thread::id id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, worker.threadId());
    }
}

TEST(WorkerThread, StoppingDropsJobsNotStartedAndLaterPosts) {
    auto counter = std::make_shared<int>(0);
    WorkerThread worker("Test");
    worker.Post([counter] { ++*counter; }, 60s);
    worker.Post([counter] { ++*counter; }, 60s);
    EXPECT_EQ(worker.pendingCount(), 2u);
    // Stop reports how many jobs it dropped; with both a minute away, neither can have started.
    EXPECT_EQ(worker.Stop(), 2u);
    // A post after Stop is neither run nor queued.
    worker.Post([counter] { ++*counter; });
    EXPECT_EQ(worker.pendingCount(), 0u);
    EXPECT_EQ(*counter, 0);
    EXPECT_EQ(counter.use_count(), 1);  // the dropped jobs' state is released
}

TEST(WorkerThread, RunAndWaitReturnsOnceTheJobRanOnTheWorker) {
    WorkerThread worker("Test");
    std::thread::id ranOn;
    bool done = false;
    EXPECT_TRUE(worker.RunAndWait([&] {
        std::this_thread::sleep_for(20ms);  // the caller waits, however long it takes
        ranOn = std::this_thread::get_id();
        done = true;
    }));
    EXPECT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranOn, worker.threadId());
    // A job that throws still releases the caller; after Stop nothing runs.
    EXPECT_TRUE(worker.RunAndWait([] { throw std::runtime_error("thrown on purpose"); }));
    worker.Stop();
    EXPECT_FALSE(worker.RunAndWait([&] { done = false; }));
    EXPECT_TRUE(done);
}
