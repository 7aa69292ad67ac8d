// AdHandler: the hand-over of a provider result to the main thread.
#include "monetization/AdHandler.h"

#include <utility>

namespace game {

void AdHandler::Prepare(const AdRequest& request, AdResultDelegate callback, engine::Object* requesterObject,
                        uint64_t frame) {
    lastRequest = request;
    lastCallback = std::move(callback);
    requester = engine::Ref<engine::Object>(requesterObject);
    hasRequester = requesterObject != nullptr;
    preparedFrame = frame;
    prepared = true;
}

void AdHandler::Report(AdResult result) {
    // The result must be visible before the flag that announces it.
    lastResult.store(result, std::memory_order_release);
    shouldHandle.store(true, std::memory_order_release);
}

bool AdHandler::TakeDelivery(Delivery& out, uint64_t currentFrame) {
    if (prepared && preparedFrame == currentFrame) return false;
    if (!shouldHandle.exchange(false, std::memory_order_acq_rel)) return false;
    out.result = lastResult.load(std::memory_order_acquire);
    out.request = lastRequest;
    out.callback = std::exchange(lastCallback, nullptr);
    out.requesterGone = hasRequester && !requester;
    requester.Reset();
    hasRequester = false;
    prepared = false;
    return true;
}

}  // namespace game
