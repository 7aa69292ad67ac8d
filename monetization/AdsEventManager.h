// Listens to the ads layer's confirmed results on the AdsManager's object; a hook for follow-up
// work on delivered advertisements, which takes no action yet.
#pragma once

#include "foundation/MonoSingleton.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"

namespace game {

class AdsEventManager : public MonoSingleton<AdsEventManager> {
public:
    // Subscribes to the AdsManager on the same object (bound to this component, so the
    // subscription goes away with it).
    void OnCreate() override;

    void OnAdResultConfirmed(const AdRequest& request, AdResult result);
    bool isSubscribed() const { return subscribed_; }

private:
    bool subscribed_ = false;
};

}  // namespace game
