// A thread of its own that runs posted jobs, each after its delay, so that outside-service
// stand-ins answer from a thread that is not the main one, as the real services do.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The thread starts with the first posted job and is joined by Stop() or the destructor. Jobs run
// one at a time, in order of their due time (equal due times in posting order). Jobs not yet
// started when the worker stops are dropped uncalled; the one running is waited for.
class WorkerThread {
public:
    explicit WorkerThread(std::string name);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Safe from any thread. After Stop() the job is dropped.
    void Post(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Posts `job` without delay and blocks the caller until it has run on the worker (true) or was
    // dropped by Stop (false), so a caller that needs an answer at a fixed point gets it there
    // however busy the machine is. Must not be called from a job.
    bool RunAndWait(std::function<void()> job);
    // Drops what has not started, waits for a running job, joins; returns how many jobs were
    // dropped. Must not be called from a job.
    size_t Stop();

    const std::string& name() const { return name_; }
    // Jobs posted and not yet finished (the running one included).
    size_t pendingCount() const;
    // The worker's id, or a default id before the first job started it.
    std::thread::id threadId() const;

private:
    struct Job {
        std::chrono::steady_clock::time_point due;
        uint64_t sequence = 0;
        std::function<void()> run;
        std::shared_ptr<std::promise<void>> finished;  // set once `run` has run (RunAndWait)
    };
    void Enqueue(std::function<void()> job, std::chrono::milliseconds delay,
                 std::shared_ptr<std::promise<void>> finished);
    void Run();

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;
    uint64_t nextSequence_ = 0;
    bool running_ = false;   // a job is executing now
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
