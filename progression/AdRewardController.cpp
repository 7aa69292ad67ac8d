// Advertisement offers.
#include "progression/AdRewardController.h"

#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "monetization/GameEvents.h"

namespace game {

void AdRewardController::OnTap() {
    BaseRewardController::OnTap();
    if (HasDailyLimit()) return;
    if (!item) {
        LogError("has no item; nothing to watch an advertisement for");
        return;
    }
    // Bound to this offer: a result arriving after the menu has gone is dropped by the ads layer.
    AdsManager::ShowAd(adRequest, [this](AdResult result) { AfterRewarded(result); }, this);
}

void AdRewardController::AfterRewarded(AdResult result) {
    if (result != AdResult::Success) {
        ToastMessagePopup::ShowMessageIfPresent(AD_FAILED_MESSAGE, TOAST_SECONDS);
        return;
    }
    ClaimReward();
    GameEvents::LogShopItemClaim(ClaimedItemType(), "Rewarded");
}

void AdRewardController::DeclareWiring(engine::Wiring& w) const {
    BaseRewardController::DeclareWiring(w);
    w.Required("adRequest.rwItem", adRequest.rwItem, std::string());
}

}  // namespace game
