// The development provider of the ads layer: answers every request with a configured result after
// three frames, on the main thread, and only logs banner changes.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"
#include "monetization/IAdsIntegrationProvider.h"

namespace game {

class AdTestIntegration : public engine::Behaviour, public IAdsIntegrationProvider {
public:
    static constexpr int WAIT_FRAMES = 3;

    AdResult interstitialResult = AdResult::Success;  // content
    AdResult rewardedResult = AdResult::Success;      // content

    IntegrationAdFinishedEvent AdFinishedEvent_ThreadUnsafe;

    IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdResultDelegate handler) override;
    void UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) override;
    // Answers after WAIT_FRAMES frames from a routine on this component (none if it is disabled
    // or destroyed before then).
    void ShowAd(const AdRequest& request) override;
    void SetBanner(bool active) override;

private:
    engine::Routine AnswerAfterFrames(AdType kind);
};

}  // namespace game
