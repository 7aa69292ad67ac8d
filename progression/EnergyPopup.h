// The popup that sells energy beyond regeneration: for gems or for a rewarded advertisement.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"
#include "progression/ResourceController.h"
#include "progression/ResourceExchangeButton.h"

namespace game {

// Bought energy is not capped; the popup stays open after a purchase.
class EnergyPopup : public BasePopup<EnergyPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* AD_FAILED_MESSAGE = "Error displaying ad. Wait a little bit, then try again please.";
    static constexpr float AD_FAILED_SECONDS = 3.0f;

    // Content settings.
    AdRequest requestParameters;   // the rewarded advertisement's type and placement
    int adPurchaseEnergyGain = 0;  // energy for a watched advertisement
    int gemPurchaseEnergyGain = 0;  // energy for the gem payment
    engine::Ref<engine::Button> adButton;
    engine::Ref<ResourceExchangeButton> gemButton;  // its costAmount is the gem price
    engine::Ref<engine::Text> adEnergyGainText;     // "+" + adPurchaseEnergyGain
    engine::Ref<engine::Text> gemEnergyGainText;    // "+" + gemPurchaseEnergyGain

    // Run-time: the scene's energy controller, taken at the first run.
    engine::Ref<ResourceController> energyResource;

    void OnCreate() override;
    void OnStart() override;

    // Opens the popup and refreshes whether the gem price can be paid.
    void Show() override;

    // The gems were already paid by the exchange button.
    void OnTapGemPurchase();
    void OnTapAdPurchase();
    // Energy on Success; otherwise the ad failure toast.
    void AfterRewarded(AdResult result);
    // Adds energy with the counter flash, plus one decorative flying icon per point.
    void GainEnergy(int gainAmount);

private:
    ResourceController* Energy();
};

}  // namespace game
