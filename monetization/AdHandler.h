// One advertisement slot of the ads layer (one per kind): the request in flight, its callback and
// requester, and the result the provider reported, handed from any thread to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "engine/Object.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"

namespace game {

// The one-shot callback of a single request; always called on the main thread.
using AdResultDelegate = std::function<void(AdResult result)>;

// Owned by the AdsManager. Everything here is main-thread state except `lastResult` and
// `shouldHandle`, which the provider's thread writes through Report().
class AdHandler {
public:
    explicit AdHandler(AdType type) : adType(type) {}
    AdHandler(const AdHandler&) = delete;
    AdHandler& operator=(const AdHandler&) = delete;

    const AdType adType;
    AdRequest lastRequest;                         // the request in flight, or the last one handled
    std::atomic<AdResult> lastResult{AdResult::Fail};
    std::atomic<bool> shouldHandle{false};         // a result waits for delivery
    bool prepared = false;                         // a request is in flight: the slot is busy
    AdResultDelegate lastCallback;
    engine::Ref<engine::Object> requester;         // whose callback it is, when one was given
    bool hasRequester = false;
    uint64_t preparedFrame = 0;                    // frame of the request in flight

    // Main thread: takes the slot for `request`, made in frame `frame`.
    void Prepare(const AdRequest& request, AdResultDelegate callback, engine::Object* requesterObject,
                 uint64_t frame);

    // Any thread: publishes the provider's result; the last report before delivery wins.
    void Report(AdResult result);

    // What one delivery hands on. The slot is already free again when the caller gets this, so a
    // callback may request the same kind at once without losing its own callback.
    struct Delivery {
        AdRequest request;
        AdResult result = AdResult::Fail;
        AdResultDelegate callback;  // empty when the request had none (or none was in flight)
        bool requesterGone = false; // a requester was given and has been destroyed since
    };
    // Main thread: if a result waits, clears the slot into `out` and returns true. A result for a
    // request made in `currentFrame` itself waits for the next frame, so that a caller never gets
    // its answer in the frame it asked.
    bool TakeDelivery(Delivery& out, uint64_t currentFrame);
};

}  // namespace game
