// AdTestIntegration: configured answers after a few frames.
#include "monetization/AdTestIntegration.h"

#include <string>

#include "monetization/AdsLogger.h"

namespace game {

// Stands in for an advertising service: ShowAd starts a routine that waits WAIT_FRAMES frames,
// picks the configured result for the kind and raises it to the handlers subscribed here.
IntegrationAdFinishedEvent::Token AdTestIntegration::SubscribeAdFinishedEvent_ThreadUnsafe(
    IntegrationAdResultDelegate handler) {
    return AdFinishedEvent_ThreadUnsafe.Subscribe(std::move(handler));
}

void AdTestIntegration::UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) {
    AdFinishedEvent_ThreadUnsafe.Unsubscribe(token);
}

// Only the kind is passed on, by value: the routine outlives this call, and the request reference
// may not.
void AdTestIntegration::ShowAd(const AdRequest& request) { StartRoutine(AnswerAfterFrames(request.adType)); }

engine::Routine AdTestIntegration::AnswerAfterFrames(AdType kind) {
    AdsLogger::Log(std::string("Ad request received: ").append(AdTypeName(kind)));
    for (int i = 0; i < WAIT_FRAMES; ++i) co_await engine::NextFrame();
    AdResult result = AdResult::Success;
    // Read after the wait, so a result changed during those frames still counts. A kind that is
    // neither of the two keeps Success.
    if (kind == AdType::Rewarded) result = rewardedResult;
    else if (kind == AdType::Interstitial) result = interstitialResult;
    AdsLogger::Log(std::string("Ad finished with result: ")
                       .append(AdTypeName(kind))
                       .append(" | ")
                       .append(AdResultName(result)));
    AdFinishedEvent_ThreadUnsafe.Raise(kind, result);
}

void AdTestIntegration::SetBanner(bool active) {
    AdsLogger::Log(std::string("banner is set as: ") + (active ? "True" : "False"));
}

}  // namespace game
