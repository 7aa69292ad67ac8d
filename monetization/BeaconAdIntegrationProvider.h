// The ads layer's production provider: requests go to the publisher SDK facade's mediation
// operations (and so to the mediation adapter and its service); each request is answered with one
// AdFinishedEvent_ThreadUnsafe raise.
//
// Implements: rewarded requests (readiness, then a show with the request's placement), interstitial
// requests (readiness, then a show), the banner switch, loading both kinds when created, and the
// service's debugger screen in development builds. Whatever thread a facade callback comes on, the
// work it starts (the chained show, the raise) runs on the main thread.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/Logger.h"
#include "monetization/IAdsIntegrationProvider.h"

namespace game {

class BeaconAdIntegrationProvider : public engine::Behaviour, public IAdsIntegrationProvider {
public:
    IntegrationAdFinishedEvent AdFinishedEvent_ThreadUnsafe;
    NamedLogger logger{"BeaconProvider"};

    // Opens the debugger in development builds, then starts loading both kinds.
    void OnCreate() override;

    IntegrationAdFinishedEvent::Token SubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdResultDelegate handler) override;
    void UnsubscribeAdFinishedEvent_ThreadUnsafe(IntegrationAdFinishedEvent::Token token) override;
    void ShowAd(const AdRequest& request) override;
    void SetBanner(bool active) override;

private:
    void ShowReadyAd(const AdRequest& request);
    // The raise of one result; a provider gone by then reports nothing.
    static void Finish(const engine::Ref<BeaconAdIntegrationProvider>& self, AdType adType, AdResult adResult);
};

}  // namespace game
