// The ads layer: the game's one entry point for advertisements. Requests go to one provider on the
// same object; results, which may arrive on any thread, are delivered on the main thread in the
// manager's next frame update.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "foundation/MonoSingleton.h"
#include "monetization/AdHandler.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"
#include "monetization/IAdsIntegrationProvider.h"

namespace game {

// AdResultDelegate, the one-shot callback of a single request, is declared with AdHandler.
// Raised after each delivered result, with the request it answered.
using AdResultConfirmedDelegate = std::function<void(const AdRequest& request, AdResult result)>;

class AdsManager : public MonoSingleton<AdsManager> {
public:
    // Raised once per delivered result, on the main thread. Listeners in other scenes subscribe
    // bound to themselves, so a destroyed listener is dropped.
    engine::Event<const AdRequest&, AdResult> AdResultConfirmedEvent;

    AdHandler interstitialHandler{AdType::Interstitial};
    AdHandler rewardedHandler{AdType::Rewarded};
    // Found on the same object when created (or, if it was added later, at the first run or
    // request); use LiveProvider(), which also checks that the component still exists.
    IAdsIntegrationProvider* provider = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Requests an advertisement; `callback` (may be empty) receives exactly one result on the main
    // thread, in a later frame (or at once for a refused request). With a `requester`, the
    // callback is skipped (logged) if the requester has been destroyed when the result arrives.
    // Without an AdsManager the request succeeds at once. Refused at once with Fail (logged): a
    // kind whose slot is busy, an unknown kind, a rewarded request without a placement, and any
    // request while the manager has no provider.
    static void ShowAd(const AdRequest& request, AdResultDelegate callback, engine::Object* requester = nullptr);
    // Shows or hides the banner through the provider; the game keeps it hidden in every level.
    static void SetBanner(bool active);
    // Forward to the instance's AdResultConfirmedEvent; without an instance they do nothing. The
    // subscription is dropped when `owner` is destroyed (without an owner it cannot be removed).
    static void SubscribeAdResultConfirmedCallback(AdResultConfirmedDelegate callback, engine::Object* owner);
    static void UnsubscribeAdResultConfirmedCallback(engine::Object* owner);

    // The slot of `adType`, or nullptr for a value outside the enumeration.
    AdHandler* GetAdHandler(AdType adType);
    // The provider, or nullptr when there is none or its component has been destroyed.
    IAdsIntegrationProvider* LiveProvider() const;

    // Result intake from the provider; may run on any thread. Only records the result: delivery
    // happens in the next frame update on the main thread.
    void OnAdFinished_ThreadUnsafe(AdType adType, AdResult adResult);

private:
    // Returns whether a request of the kind is (still) in flight, whose delivery restores haptics.
    bool ShowAdInternal(const AdRequest& request, AdResultDelegate callback, engine::Object* requester);
    void TryHandle(AdHandler& handler);
    void ConnectProvider();
    void DisconnectProvider();

    engine::Ref<engine::Component> providerComponent_;
    IntegrationAdFinishedEvent::Token providerToken_ = 0;
};

}  // namespace game
