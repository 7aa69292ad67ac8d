// Currency offers.
#include "progression/CurrencyRewardController.h"

#include "interface/ToastMessagePopup.h"
#include "monetization/GameEvents.h"
#include "progression/ResourceManager.h"

namespace game {

void CurrencyRewardController::OnTap() {
    BaseRewardController::OnTap();
    if (HasDailyLimit()) return;
    if (!item) {
        LogError("has no item; nothing is sold");
        return;
    }
    ResourceManager* resources = ResourceManager::Instance();
    ResourceController* currency = resources ? resources->GetResource(resourceType) : nullptr;
    if (!currency) {
        LogError("finds no " + ResourceTypeName(resourceType) + " counter in the scene; nothing is sold");
        return;
    }
    // The paid icon flies from the counter to the offer's button; the balance is spent at once.
    engine::Button* target = button.Get();
    if (!currency->TrySpendResource(cost, target ? &target->transform() : nullptr, {}, true)) {
        ToastMessagePopup::ShowMessageIfPresent(NOT_ENOUGH_MESSAGE, TOAST_SECONDS);
        return;
    }
    ClaimReward();
    GameEvents::LogShopItemClaim(ClaimedItemType(), "Purchased");
}

void CurrencyRewardController::UpdateOfferView() {
    BaseRewardController::UpdateOfferView();
    if (engine::Text* text = costTmp.Get()) text->SetText(std::to_string(cost));
}

void CurrencyRewardController::DeclareWiring(engine::Wiring& w) const {
    BaseRewardController::DeclareWiring(w);
    w.Required("costTmp", costTmp);
}

}  // namespace game
