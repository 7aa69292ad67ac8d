// The lifecycle plug-in stand-in.
#include "platform/AppLifecycleTracker.h"

#include <mutex>

namespace platform {

namespace {

// Turns pause reports into callbacks on a change of state: initialize stores the callback, and
// OnApplicationPause updates g_background under g_mutex, then calls the callback after releasing
// it. The state is tracked even with no callback registered, so one registered later hears only of
// the next change.
std::mutex g_mutex;
std::shared_ptr<AppLifecycleTracker::AppLifecycleCallback> g_callback;
bool g_background = false;

}  // namespace

bool AppLifecycleTracker::initialize(std::shared_ptr<AppLifecycleCallback> callback) {
    if (!callback) return false;
    const std::lock_guard lock(g_mutex);
    g_callback = std::move(callback);
    return true;
}

void AppLifecycleTracker::OnApplicationPause(bool paused) {
    std::shared_ptr<AppLifecycleCallback> callback;
    {
        const std::lock_guard lock(g_mutex);
        if (paused == g_background) return;
        g_background = paused;
        // The copied pointer keeps the object alive through the call even if another thread
        // replaces or resets the callback meanwhile.
        callback = g_callback;
    }
    // Outside the lock: the callback may report again.
    if (!callback) return;
    if (paused) callback->onAppBackgrounded();
    else callback->onAppForegrounded();
}

bool AppLifecycleTracker::IsInitialized() {
    const std::lock_guard lock(g_mutex);
    return static_cast<bool>(g_callback);
}

void AppLifecycleTracker::Reset() {
    const std::lock_guard lock(g_mutex);
    g_callback.reset();
    g_background = false;
}

}  // namespace platform
