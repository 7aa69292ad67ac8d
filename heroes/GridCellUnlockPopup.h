// The popup that offers to unlock a locked cell, for its price in one currency or for a rewarded
// advertisement. The battle stands still while it is open.
#pragma once

#include <functional>
#include <string_view>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "progression/ResourceType.h"

namespace game {

class GridCellLock;

class GridCellUnlockPopup : public BasePopup<GridCellUnlockPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* AD_FAILED_MESSAGE = "Error displaying ad. Wait a little bit, then try again please.";
    static constexpr float AD_FAILED_SECONDS = 3.0f;

    // Called once with whether the advertisement was watched to the end, on the main thread.
    using AdResultCallback = std::function<void(bool rewarded)>;

    // Content settings.
    ResourceType costType = ResourceType::Gem;
    engine::Ref<engine::Button> gemButton;  // pays; its parent object is hidden for a free lock
    engine::Ref<engine::Button> adButton;
    engine::Ref<engine::Image> costIcon;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::Text> gemDisplayText;  // the player's balance of costType

    // Shows the scene's rewarded advertisement. Wired by the scene until the ads layer offers
    // ShowAd; without it the advertisement counts as failed.
    std::function<void(AdResultCallback)> showRewardedAd;
    // Reports an unlock ("Purchased" or "Rewarded") to the game's analytics, once they exist.
    std::function<void(std::string_view how)> logGridUnlocked;

    engine::Ref<GridCellLock> targetLock;
    // Whether this popup holds one of the level timer's pause requests; Pause and Resume are called
    // only when it changes, so a repeated Hide never releases someone else's pause.
    bool holdsPause = false;

    void OnCreate() override;
    void OnStart() override;

    // Fills the popup for `cellLock` (price, balance, pay button) and opens it.
    void Show(GridCellLock* cellLock);
    // Nothing when already shown; otherwise opens and pauses the battle.
    void Show() override;
    // Closes and lets the battle run again.
    void Hide() override;

    void OnTapGemButton();
    void OnTapAdButton();
    // The result of the advertisement requested for `requestedLock`: a late result unlocks the
    // lock it was requested for, never whatever the popup shows by then.
    void AfterRewarded(GridCellLock* requestedLock, bool rewarded);
    // Opens the shown lock's cell and closes the popup.
    void UnlockGrid();

private:
    // Unlocks `lock` while its cell is still locked, and closes the popup if it still shows it.
    bool Unlock(GridCellLock* lock);
    void SetHoldsPause(bool hold);
};

}  // namespace game
