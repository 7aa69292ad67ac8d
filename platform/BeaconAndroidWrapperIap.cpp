// The purchase plug-in stand-in.
#include "platform/BeaconAndroidWrapperIap.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/MainThreadQueue.h"

namespace platform {

namespace {

// Carries purchase reports from the reporting thread to the listener through the main-thread
// queue. Report notes the current generation under g_mutex and posts a closure, which delivers
// only if initializePlugin or Reset has not raised the generation since.
std::mutex g_mutex;
std::atomic<bool> g_available{false};
BeaconAndroidWrapperIap::Listener* g_listener = nullptr;
// Bumped by every change of listener, so that a report posted for an earlier one is dropped.
uint64_t g_generation = 0;

template <class Deliver>
void Report(Deliver deliver) {
    uint64_t generation = 0;
    {
        const std::lock_guard lock(g_mutex);
        // With no listener registered the report is discarded, not kept for a later one.
        if (!g_listener) return;
        generation = g_generation;
    }
    engine::MainThreadQueue::Post([generation, deliver = std::move(deliver)] {
        BeaconAndroidWrapperIap::Listener* listener = nullptr;
        {
            const std::lock_guard lock(g_mutex);
            // A report posted at generation 1 is dropped if initializePlugin(nullptr) has made it
            // 2, so a listener that was removed is not called. Registering the same listener again
            // also drops earlier reports.
            if (generation != g_generation) return;
            listener = g_listener;
        }
        // Called with the lock released, because the listener may call initializePlugin and the
        // mutex is not recursive.
        if (listener) deliver(*listener);
    });
}

}  // namespace

BeaconAndroidWrapperIap* BeaconAndroidWrapperIap::getInstance() {
    static BeaconAndroidWrapperIap instance;
    // Availability only hides the instance; Report looks at the listener alone.
    return g_available ? &instance : nullptr;
}

void BeaconAndroidWrapperIap::initializePlugin(Listener* listener) {
    const std::lock_guard lock(g_mutex);
    g_listener = listener;
    ++g_generation;
}

void BeaconAndroidWrapperIap::SetAvailable(bool available) { g_available = available; }

void BeaconAndroidWrapperIap::ReportPurchaseSuccess(std::string purchaseData) {
    Report([data = std::move(purchaseData)](Listener& l) { l.OnPurchaseSuccess(data); });
}

void BeaconAndroidWrapperIap::ReportPurchaseFailure(std::string errorData) {
    Report([data = std::move(errorData)](Listener& l) { l.OnPurchaseFailure(data); });
}

void BeaconAndroidWrapperIap::Reset() {
    const std::lock_guard lock(g_mutex);
    g_listener = nullptr;
    ++g_generation;
    g_available = false;
}

}  // namespace platform
