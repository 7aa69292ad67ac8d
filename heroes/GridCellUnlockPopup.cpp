// Cell unlock popup.
#include "heroes/GridCellUnlockPopup.h"

#include <string>

#include "battle/TimerManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "heroes/GridCellLock.h"
#include "interface/ToastMessagePopup.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {
// Offers the opening of one locked cell for currency or an advertisement. Show(lock) records the
// lock, fills in price and balance, then opens the popup and pauses the battle. A gem tap pays and
// unlocks at once, while an advertisement tap waits for a callback that may come later. Both ways
// end in Unlock, which checks again that the cell is still locked, so repeated taps or late
// results open it once.
ResourceController* CostController(ResourceType type) {
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) {
        engine::Log::Error("GridCellUnlockPopup: the scene has no ResourceManager");
        return nullptr;
    }
    return resources->GetResource(type);
}
}  // namespace

void GridCellUnlockPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    if (engine::Button* gem = gemButton.Get()) gem->onClick.Subscribe<&GridCellUnlockPopup::OnTapGemButton>(this);
    if (engine::Button* ad = adButton.Get()) ad->onClick.Subscribe<&GridCellUnlockPopup::OnTapAdButton>(this);
}

void GridCellUnlockPopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    if (engine::Image* icon = costIcon.Get())
        if (ResourceManager* resources = ResourceManager::Instance()) icon->SetSprite(resources->GetResourceSprite(costType));
}

void GridCellUnlockPopup::Show(GridCellLock* cellLock) {
    if (!cellLock) return;
    targetLock = cellLock;
    const int cost = cellLock->GetUnlockCost();
    const ResourceController* controller = CostController(costType);
    const int balance = controller ? controller->GetResource() : 0;
    if (engine::Text* text = costText.Get()) text->SetText(std::to_string(cost));
    if (engine::Text* text = gemDisplayText.Get()) text->SetText(std::to_string(balance));
    if (engine::Button* gem = gemButton.Get()) {
        // With a price of 50 and a balance of 30 the button shows but cannot be pressed. A missing
        // controller counts as a balance of 0, which blocks any positive price.
        gem->SetInteractable(balance >= cost);
        // A free lock offers only the advertisement.
        if (engine::GameObject* group = gem->gameObject().ParentObject()) group->SetActive(cost > 0);
    }
    // Returns at once when the popup is already open, so a second lock then only replaces the
    // target and the figures.
    Show();
}

void GridCellUnlockPopup::Show() {
    if (isShown) return;
    BasePopup::Show();
    SetHoldsPause(true);
}

void GridCellUnlockPopup::Hide() {
    BasePopup::Hide();
    SetHoldsPause(false);
}

void GridCellUnlockPopup::SetHoldsPause(bool hold) {
    TimerManager::HoldPause(holdsPause, hold);
}

void GridCellUnlockPopup::OnTapGemButton() {
    GridCellLock* lock = targetLock.Get();
    // A second tap during the fade-out finds the cell open already and charges nothing.
    if (!isShown || !lock || !lock->IsCellLocked()) return;
    ResourceController* controller = CostController(costType);
    // Spending is the last check before the unlock, so a refused payment leaves the cell locked
    // and the popup open.
    if (!controller || !controller->TrySpendResource(lock->GetUnlockCost())) return;
    if (Unlock(lock) && logGridUnlocked) logGridUnlocked("Purchased");
}

void GridCellUnlockPopup::OnTapAdButton() {
    GridCellLock* lock = targetLock.Get();
    if (!isShown || !lock || !lock->IsCellLocked()) return;
    // The result may arrive after the popup or the lock is gone, so the callback holds references
    // it resolves only then. A vanished lock arrives as null, which Unlock refuses.
    engine::Ref<GridCellUnlockPopup> self(this);
    engine::Ref<GridCellLock> requested(lock);
    AdResultCallback callback = [self, requested](bool rewarded) {
        if (GridCellUnlockPopup* popup = self.Get()) popup->AfterRewarded(requested.Get(), rewarded);
    };
    if (showRewardedAd) {
        showRewardedAd(std::move(callback));
    } else {
        engine::Log::Error("GridCellUnlockPopup: no rewarded advertisement is wired");
        callback(false);
    }
}

void GridCellUnlockPopup::AfterRewarded(GridCellLock* requestedLock, bool rewarded) {
    if (rewarded) {
        if (Unlock(requestedLock) && logGridUnlocked) logGridUnlocked("Rewarded");
        return;
    }
    if (ToastMessagePopup* toast = ToastMessagePopup::Instance()) toast->ShowMessage(AD_FAILED_MESSAGE, AD_FAILED_SECONDS);
}

void GridCellUnlockPopup::UnlockGrid() { Unlock(targetLock.Get()); }

bool GridCellUnlockPopup::Unlock(GridCellLock* lock) {
    if (!lock || !lock->IsCellLocked()) return false;
    lock->UnlockGridCell();
    // An advertisement requested for one lock can finish while the popup shows another. The first
    // cell opens and the popup stays up for the second.
    if (isShown && targetLock.Get() == lock) Hide();
    return true;
}

void GridCellUnlockPopup::DeclareWiring(engine::Wiring& w) const {
    BasePopup<GridCellUnlockPopup>::DeclareWiring(w);
    w.Required("gemButton", gemButton);
    w.Required("adButton", adButton);
    w.Required("costIcon", costIcon);
    w.Required("costText", costText);
    w.Required("gemDisplayText", gemDisplayText);
    w.RequiredInScene<ResourceManager>();
}

}  // namespace game
