// The ads provider the game uses for now: forwards requests to the local test mediation service,
// which shows an on-screen test advertisement and answers from its worker thread.
//
// Implements: rewarded and interstitial requests (the placement is shown on the panel), results
// raised on the service's worker thread. Deliberately not: banners (only logged), preloading.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "monetization/IAdsIntegrationProvider.h"
#include "platform/TestAdService.h"

namespace game {

class TestMediationAdProvider : public engine::Behaviour, public IAdsIntegrationProvider {
public:
    platform::TestAdSettings settings;  // content: read when the service is created

    // Declared before the service, which is joined first, so no answer outlives the list.
    IntegrationAdFinishedEvent AdFinishedEvent_ThreadUnsafe;

    ~TestMediationAdProvider() override;
    // Creates the service from `settings`.
    void OnCreate() override;
    // Destroys the service: an advertisement on screen is taken away and answers not yet given
    // are dropped.
    void OnDestroy() override;

    IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdResultDelegate handler) override;
    void UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) override;
    void ShowAd(const AdRequest& request) override;
    void SetBanner(bool active) override;

    // The service (created on first need), for tests and development tools.
    platform::TestAdService& service();

private:
    std::unique_ptr<platform::TestAdService> service_;
};

}  // namespace game
