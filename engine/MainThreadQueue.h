// Jobs posted from any thread, run on the main thread at one known point of the frame.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// One queue for the whole program; the frame loop drains it once per frame. Jobs run in posting
// order. Drain runs only what was posted before it began: a job that posts again (directly or
// through another thread) runs at the next Drain, so a self-reposting job cannot stall a frame.
// An exception escaping a job is logged and the other jobs still run.
class MainThreadQueue {
public:
    // Safe from any thread.
    static void Post(std::function<void()> job);
    // Main thread only. Returns the number of jobs run; a Drain called from inside a job does
    // nothing and returns 0.
    static size_t Drain();
    static size_t PendingCount();
    // Drops the jobs not yet run (shutdown, or a test starting clean).
    static void Clear();
};

}  // namespace engine
