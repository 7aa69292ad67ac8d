// Posting from worker threads, draining on the main thread, reposting and failing jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

using engine::MainThreadQueue;

namespace {

// The queue is static and shared by all tests, so it is emptied on both sides of each one. The
// reposting test ends with a job still queued that refers to its dead locals; clearing drops it
// before another test could drain it.
class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }
};

}  // namespace

TEST_F(MainThreadQueueTest, JobsFromFourThreadsRunOnTheDrainingThreadInPostingOrder) {
    constexpr int THREADS = 4;
    constexpr int JOBS = 2000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> ranByThread(THREADS);  // touched only by jobs, on this thread
    std::atomic<int> offMainThread{0};
    std::atomic<int> finishedPosting{0};

    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < JOBS; ++i) {
                // The thread and job numbers are captured by value, since both loop variables have
                // moved on by the time the job runs.
                MainThreadQueue::Post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    ranByThread[t].push_back(i);
                });
            }
            ++finishedPosting;
        });
    }
    // Drain while the workers are still posting, as the frame loop would.
    size_t ran = 0;
    while (finishedPosting.load() < THREADS || MainThreadQueue::PendingCount() > 0) ran += MainThreadQueue::Drain();
    for (std::thread& worker : workers) worker.join();
    ran += MainThreadQueue::Drain();

    EXPECT_EQ(ran, static_cast<size_t>(THREADS * JOBS));
    EXPECT_EQ(offMainThread.load(), 0);
    // Order is checked for each posting thread on its own. How jobs of different threads
    // interleave is left open.
    for (const std::vector<int>& order : ranByThread) {
        ASSERT_EQ(order.size(), static_cast<size_t>(JOBS));
        for (int i = 0; i < JOBS; ++i) ASSERT_EQ(order[i], i);
    }
}

TEST_F(MainThreadQueueTest, AJobPostedDuringADrainRunsAtTheNextOne) {
    int runs = 0;
    // The job captures itself by reference in order to post itself again, so it may only be
    // drained while this test body is running.
    std::function<void()> again = [&] {
        ++runs;
        MainThreadQueue::Post(again);
        // The job posted on the line above is already waiting here. A nested drain that ran it
        // would recurse without end.
        EXPECT_EQ(MainThreadQueue::Drain(), 0u);  // nested drains do nothing
    };
    MainThreadQueue::Post(again);

    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
    EXPECT_EQ(MainThreadQueue::Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadQueueTest, AThrowingJobIsLoggedAndTheRestStillRun) {
    std::vector<std::string> logged;
    engine::Log::SetStderrEnabled(false);
    const uint64_t token = engine::Log::AddListener([&](engine::LogType type, std::string_view message, bool) {
        if (type == engine::LogType::Exception) logged.emplace_back(message);
    });
    int after = 0;
    MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
    MainThreadQueue::Post([&] { ++after; });

    // A job that throws still counts as run, so the result is 2.
    EXPECT_EQ(MainThreadQueue::Drain(), 2u);

    // The listener writes to a local vector, so it is removed before the ASSERT below can leave
    // the test early.
    engine::Log::RemoveListener(token);
    engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
}
