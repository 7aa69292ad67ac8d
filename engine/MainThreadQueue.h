// Jobs posted from any thread, run on the main thread once per frame before the updates.
#pragma once

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread.
    static void Post(std::function<void()> job);
    // Main thread: runs every job posted before the call; jobs posted meanwhile wait for the next drain.
    static void Drain();
    static size_t PendingCount();
};

}  // namespace engine
