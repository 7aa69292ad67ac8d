// The offer to revive the fallen castle once per level, for gems or for a rewarded advertisement;
// declining leads to the fail popup. The battle stands still while it is open.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/SaveData.h"
#include "interface/BasePopup.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"
#include "progression/ResourceType.h"

namespace game {

class RevivePopup : public BasePopup<RevivePopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* SAVE_NAME = "Revive";  // resume record
    static constexpr const char* NOT_ENOUGH_GEMS_MESSAGE = "You don't have enough gems!";
    static constexpr const char* AD_FAILED_MESSAGE = "Error displaying ad. Wait a little bit, then try again please.";
    static constexpr float MESSAGE_SECONDS = 3.0f;

    struct Data : SaveData {
        bool isRevived = false;
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, isRevived)
    };

    // Content settings.
    AdRequest requestParameters;  // the rewarded advertisement of the revive
    int reviveCost = 0;
    ResourceType costType = ResourceType::Gem;
    engine::Ref<engine::Button> gemReviveButton;
    engine::Ref<engine::Button> adReviveButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Image> currencyIcon;  // shows the icon of costType
    engine::Ref<engine::Text> costText;        // shows reviveCost
    engine::Ref<engine::Text> gemDisplayText;  // the player's balance of costType when the popup opened

    // Whether this level was revived already; read from the resume record when created.
    Data data;
    // Whether this popup holds one of the level timer's pause requests; Pause and Resume are called
    // only when it changes, so a repeated Hide never releases someone else's pause.
    bool holdsPause = false;

    void OnCreate() override;
    void OnStart() override;

    // Called by the castle's fail sequence. Nothing when already shown. After the level's one
    // revive it opens the fail popup instead (and neither shows nor pauses).
    void Show() override;
    // Closes and lets the battle run again.
    void Hide() override;

    void OnTapGemRevive();
    void OnTapAdRevive();
    // Declines: closes and opens the fail popup.
    void OnTapCancel();
    // The result of an advertisement requested during showing number `requestedShowing`. Ignored
    // unless the popup is still open in that showing and has not revived meanwhile, so a late
    // success after Cancel or after a gem revive changes nothing.
    void OnAdResult(AdResult result, int requestedShowing);

private:
    void Revive();
    void SetHoldsPause(bool hold);

    int shownCount = 0;       // how many times the popup has been opened
    bool awaitingAd = false;  // an advertisement of the current showing is in flight
};

}  // namespace game
