// WorkerThread: delayed jobs on a thread of their own.
#include "platform/WorkerThread.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace platform {

// Runs delayed jobs one at a time on a thread started by the first Post. Post stamps a job with
// its due time and a sequence number and wakes the thread; Run waits for the earliest job and
// executes it with the lock released. Stop sets a flag, takes the waiting jobs away and joins. One
// mutex guards the job list, the flags and the thread handle.
WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {}

WorkerThread::~WorkerThread() { Stop(); }

void WorkerThread::Post(std::function<void()> job, std::chrono::milliseconds delay) {
    if (job) Enqueue(std::move(job), delay, nullptr);
}

bool WorkerThread::RunAndWait(std::function<void()> job) {
    if (!job) return false;
    // The queue alone owns the promise: a job dropped uncalled breaks it.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    Enqueue(std::move(job), std::chrono::milliseconds(0), std::move(finished));
    try {
        done.get();
        return true;
    } catch (const std::future_error&) {
        return false;
    }
}

void WorkerThread::Enqueue(std::function<void()> job, std::chrono::milliseconds delay,
                           std::shared_ptr<std::promise<void>> finished) {
    Job dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            dropped = Job{{}, 0, std::move(job), std::move(finished)};  // destroyed outside the lock
        } else {
            if (delay.count() < 0) delay = std::chrono::milliseconds(0);
            jobs_.push_back(Job{std::chrono::steady_clock::now() + delay, nextSequence_++, std::move(job),
                                std::move(finished)});
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_all();
}

size_t WorkerThread::Stop() {
    std::vector<Job> dropped;
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
        // Moved out so the join happens without the mutex; Run needs that mutex to see stopping_
        // and leave, so joining under it would deadlock.
        worker = std::move(thread_);
    }
    wake_.notify_all();
    if (worker.joinable()) worker.join();
    // The dropped jobs' captured state is released here, on the stopping thread.
    return dropped.size();
}

size_t WorkerThread::pendingCount() const {
    std::lock_guard lock(mutex_);
    // The running job has already left the list, so it is added separately.
    return jobs_.size() + (running_ ? 1 : 0);
}

std::thread::id WorkerThread::threadId() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id();
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (std::chrono::steady_clock::now() < next->due) {
            wake_.wait_until(lock, next->due);
            continue;
        }
        std::function<void()> job = std::move(next->run);
        std::shared_ptr<std::promise<void>> finished = std::move(next->finished);
        jobs_.erase(next);
        running_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Exception(name_ + ": a job threw: " + e.what());
        } catch (...) {
            engine::Log::Exception(name_ + ": a job threw an unknown exception");
        }
        job = nullptr;
        lock.lock();
        running_ = false;
        // Only now: a caller woken by it finds the job no longer pending.
        if (finished) finished->set_value();
    }
}

}  // namespace platform
