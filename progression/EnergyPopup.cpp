// Energy popup.
#include "progression/EnergyPopup.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "interface/CameraManager.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {
// Sells energy in two ways that meet in GainEnergy: the gem button's exchange event leads there
// directly, while the ad button requests an advertisement whose result comes back through
// AfterRewarded. OnCreate fills the gain labels and binds both buttons; a missing label or button
// is logged and the rest still works. The energy controller is reached through Energy(), which
// keeps it in energyResource once found.
void LogPopupError(const std::string& message) { engine::Log::Error("EnergyPopup | " + message); }
}  // namespace

void EnergyPopup::OnCreate() {
    BasePopup::OnCreate();
    // A stray popup stops here with its labels unfilled and its buttons unbound.
    if (IsStray()) return;
    if (engine::Text* text = adEnergyGainText.Get()) text->SetText("+" + std::to_string(adPurchaseEnergyGain));
    else LogPopupError("has no adEnergyGainText");
    if (engine::Text* text = gemEnergyGainText.Get()) text->SetText("+" + std::to_string(gemPurchaseEnergyGain));
    else LogPopupError("has no gemEnergyGainText");
    if (engine::Button* button = adButton.Get()) button->onClick.Subscribe<&EnergyPopup::OnTapAdPurchase>(this);
    else LogPopupError("has no adButton; energy cannot be bought with an advertisement");
    if (ResourceExchangeButton* gem = gemButton.Get())
        gem->ExchangeButtonPressedEvent.Subscribe<&EnergyPopup::OnTapGemPurchase>(this);
    else LogPopupError("has no gemButton; energy cannot be bought with gems");
}

void EnergyPopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    // Called only to fill energyResource early: a scene without a ResourceManager is then logged
    // at start, not first at a purchase.
    Energy();
}

void EnergyPopup::Show() {
    BasePopup::Show();
    if (ResourceExchangeButton* gem = gemButton.Get()) gem->UpdateButtonState();
}

void EnergyPopup::OnTapGemPurchase() { GainEnergy(gemPurchaseEnergyGain); }

void EnergyPopup::OnTapAdPurchase() {
    // Bound to this popup: a result arriving after the scene is gone is dropped by the ads layer.
    AdsManager::ShowAd(requestParameters, [this](AdResult result) { AfterRewarded(result); }, this);
}

void EnergyPopup::AfterRewarded(AdResult result) {
    if (result == AdResult::Success) {
        GainEnergy(adPurchaseEnergyGain);
        return;
    }
    ToastMessagePopup::ShowMessageIfPresent(AD_FAILED_MESSAGE, AD_FAILED_SECONDS);
}

void EnergyPopup::GainEnergy(int gainAmount) {
    ResourceController* energy = Energy();
    if (!energy) return;
    energy->AddResource(gainAmount, true);
    // The energy itself was added by the line above. Here the amount is 0 and gainAmount only
    // counts icons, so a gain of 20 is credited once and shown as 20 flying icons.
    energy->AddScatteredResource(0, CameraManager::GetPositionForResourceScatter(), gainAmount, 1.0f, nullptr);
}

ResourceController* EnergyPopup::Energy() {
    // While the reference resolves, no lookup is made. After a failed lookup it stays empty, so
    // the next call asks the manager again.
    if (ResourceController* energy = energyResource.Get()) return energy;
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) {
        LogPopupError("the scene has no ResourceManager");
        return nullptr;
    }
    energyResource = resources->GetResource(ResourceType::Energy);
    return energyResource.Get();
}

void EnergyPopup::DeclareWiring(engine::Wiring& w) const {
    BasePopup<EnergyPopup>::DeclareWiring(w);
    w.Required("adButton", adButton);
    w.Required("gemButton", gemButton);
    w.Required("adEnergyGainText", adEnergyGainText);
    w.Required("gemEnergyGainText", gemEnergyGainText);
    w.RequiredFound("energyResource", energyResource);
    w.RequiredInScene<ResourceManager>();
}

}  // namespace game
