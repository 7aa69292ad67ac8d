// The queue is swapped out under the lock and run outside it, so a job may post again.
#include "engine/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;  // reused, so steady-state draining does not allocate
    bool draining = false;                        // touched by the main thread only
};

QueueState& State() {
    static QueueState* state = new QueueState();  // never destroyed: workers may post during exit
    return *state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> job) {
    if (!job) return;
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    state.pending.push_back(std::move(job));
}

size_t MainThreadQueue::Drain() {
    QueueState& state = State();
    if (state.draining) return 0;
    {
        std::lock_guard lock(state.mutex);
        if (state.pending.empty()) return 0;
        state.running.swap(state.pending);
    }
    state.draining = true;
    for (auto& job : state.running) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Main-thread job threw: ") + e.what());
        } catch (...) {
            Log::Exception("Main-thread job threw a non-standard exception");
        }
    }
    const size_t count = state.running.size();
    state.running.clear();
    state.draining = false;
    return count;
}

size_t MainThreadQueue::PendingCount() {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    return state.pending.size();
}

void MainThreadQueue::Clear() {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    state.pending.clear();
}

}  // namespace engine
