// Three first-time flags of an installation that survive restarts: a rewarded advertisement was
// requested, an interstitial was requested, a purchase was made. A component under the facade's
// object; when it first runs it publishes itself as Beacon::BeaconCache and loads the flags.
#pragma once

#include "engine/Component.h"

namespace beacon {

class BeaconCache : public engine::Behaviour {
public:
    static constexpr const char* REWARDED_SHOWED_KEY = "B_RwShowed";
    static constexpr const char* INTERSTITIAL_SHOWED_KEY = "B_InterShowed";
    static constexpr const char* PURCHASE_MADE_KEY = "B_PurchaseMade";

    bool HasRewardedShowed() const { return hasRewardedShowed_; }
    bool HasInterstitialShowed() const { return hasInterstitialShowed_; }
    bool HasPurchaseMade() const { return hasPurchaseMade_; }
    // Each setter stores the flag (1 or 0) and flushes the store at once.
    void SetHasRewardedShowed(bool value);
    void SetHasInterstitialShowed(bool value);
    void SetHasPurchaseMade(bool value);

    // Reads the three flags; only a stored 1 counts as set.
    void Load();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool hasRewardedShowed_ = false;
    bool hasInterstitialShowed_ = false;
    bool hasPurchaseMade_ = false;
};

}  // namespace beacon
