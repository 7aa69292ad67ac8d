// The queue is swapped out under the lock and run outside it, so a job may post again.
#include "engine/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_jobs;
std::vector<std::function<void()>> g_running;
}  // namespace

void MainThreadQueue::Post(std::function<void()> job) {
    std::lock_guard lock(g_mutex);
    g_jobs.push_back(std::move(job));
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(g_mutex);
        if (g_jobs.empty()) return;
        g_running.swap(g_jobs);
    }
    for (auto& job : g_running) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Main-thread job threw: ") + e.what());
        }
    }
    g_running.clear();
}

size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(g_mutex);
    return g_jobs.size();
}

}  // namespace engine
