// Save health: a small table of failing targets behind one mutex.
#include "engine/SaveHealth.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Keeps one entry per failing target and derives IsFailing and FailingReason from that list.
// Reports edit the list under the mutex and then raise the version, so a poller can compare
// version numbers and take the lock only after a change. A success or removal that matches no
// entry leaves the version alone.
struct Failing {
    std::string target;
    std::string reason;
};

struct State {
    std::mutex mutex;
    std::vector<Failing> failing;  // oldest failure first
    int64_t failures = 0;
    // Atomic so that Version() can read it without the mutex; writers still raise it while holding
    // the lock.
    std::atomic<uint64_t> version{0};
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

void SaveHealth::ReportFailure(std::string_view target, std::string_view reason) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    ++s.failures;
    // Dropping the old entry first keeps targets unique and moves a repeat to the back: failures
    // of A, B, A leave B, A.
    std::erase_if(s.failing, [&](const Failing& f) { return f.target == target; });
    s.failing.push_back({std::string(target), std::string(reason)});
    s.version.fetch_add(1, std::memory_order_release);
}

void SaveHealth::ReportSuccess(std::string_view target) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (std::erase_if(s.failing, [&](const Failing& f) { return f.target == target; }) > 0) {
        s.version.fetch_add(1, std::memory_order_release);
    }
}

void SaveHealth::ReportRemoved(std::string_view prefix) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (std::erase_if(s.failing, [&](const Failing& f) { return f.target.starts_with(prefix); }) > 0) {
        s.version.fetch_add(1, std::memory_order_release);
    }
}

bool SaveHealth::IsFailing() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return !s.failing.empty();
}

std::string SaveHealth::FailingReason() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.failing.empty() ? std::string() : s.failing.back().reason;
}

int64_t SaveHealth::FailureCount() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.failures;
}

uint64_t SaveHealth::Version() { return TheState().version.load(std::memory_order_acquire); }

void SaveHealth::Reset() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.failing.clear();
    s.failures = 0;
    // Counts on instead of returning to 0, so a poller holding an older number still sees a
    // change.
    s.version.fetch_add(1, std::memory_order_release);
}

}  // namespace engine
