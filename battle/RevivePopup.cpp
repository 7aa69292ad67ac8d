// Revive popup.
#include "battle/RevivePopup.h"

#include <string>

#include "battle/FailPopup.h"
#include "battle/MissingWidgets.h"
#include "battle/PlayerCastle.h"
#include "battle/ResumeDataManager.h"
#include "battle/TimerManager.h"
#include "engine/Log.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "monetization/GameEvents.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {
// Offers one revive and sends the player to the fail popup on refusal or on a later fall. Both
// ways to pay, the resource and the advertisement, end in Revive, which records the use, restores
// the castle and closes through Hide. Show takes this popup's pause request and Hide gives it
// back. The tap handlers are guarded by isShown, data.isRevived and awaitingAd, while shownCount
// ties an advertisement's answer to the showing that asked for it.
ResourceController* CostController(ResourceType type) {
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) {
        engine::Log::Error("RevivePopup | The scene has no ResourceManager");
        return nullptr;
    }
    return resources->GetResource(type);
}

void ShowFailPopup() {
    if (FailPopup* fail = FailPopup::Instance()) fail->Show();
    else engine::Log::Error("RevivePopup | No FailPopup in the scene");
}
}  // namespace

void RevivePopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    ReportMissingWidgets("RevivePopup", {{"gemReviveButton", bool(gemReviveButton)},
                                         {"adReviveButton", bool(adReviveButton)},
                                         {"cancelButton", bool(cancelButton)},
                                         {"currencyIcon", bool(currencyIcon)},
                                         {"costText", bool(costText)},
                                         {"gemDisplayText", bool(gemDisplayText)}});
    if (engine::Button* b = gemReviveButton.Get()) b->onClick.Subscribe<&RevivePopup::OnTapGemRevive>(this);
    if (engine::Button* b = adReviveButton.Get()) b->onClick.Subscribe<&RevivePopup::OnTapAdRevive>(this);
    if (engine::Button* b = cancelButton.Get()) b->onClick.Subscribe<&RevivePopup::OnTapCancel>(this);
    // Reading the record back keeps a used revive used when the battle is resumed.
    if (!ResumeDataManager::TryLoad(SAVE_NAME, data)) data = Data{};
}

void RevivePopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    if (engine::Image* icon = currencyIcon.Get())
        if (ResourceManager* resources = ResourceManager::Instance()) icon->SetSprite(resources->GetResourceSprite(costType));
    if (engine::Text* text = costText.Get()) text->SetText(std::to_string(reviveCost));
}

void RevivePopup::Show() {
    if (isShown) return;
    if (data.isRevived) {
        // A level is revived once; the second fall ends it.
        ShowFailPopup();
        return;
    }
    BasePopup::Show();
    ++shownCount;
    // An answer from an earlier showing is dropped without touching this flag, so it must be
    // cleared here or the advertisement button could stay dead.
    awaitingAd = false;
    SetHoldsPause(true);
    const ResourceController* controller = CostController(costType);
    const int balance = controller ? controller->GetResource() : 0;
    if (engine::Text* text = gemDisplayText.Get()) text->SetText(std::to_string(balance));
    // The button is set once per showing: with a cost of 50, a balance of 49 disables it and 50
    // enables it. Without a controller the balance counts as 0.
    if (engine::Button* gem = gemReviveButton.Get()) gem->SetInteractable(balance >= reviveCost);
}

void RevivePopup::Hide() {
    BasePopup::Hide();
    SetHoldsPause(false);
}

void RevivePopup::SetHoldsPause(bool hold) {
    TimerManager::HoldPause(holdsPause, hold);
}

void RevivePopup::OnTapGemRevive() {
    if (!isShown || data.isRevived) return;
    ResourceController* controller = CostController(costType);
    if (!controller) return;
    // Payment comes before the revive; when it is refused the popup stays open and the other
    // choices remain.
    if (!controller->TrySpendResource(reviveCost)) {
        ToastMessagePopup::ShowMessageIfPresent(NOT_ENOUGH_GEMS_MESSAGE, MESSAGE_SECONDS);
        return;
    }
    Revive();
    GameEvents::LogPlayerRevive("Purchased");
}

void RevivePopup::OnTapAdRevive() {
    // One advertisement at a time: a second tap while one is playing would only be refused.
    if (!isShown || data.isRevived || awaitingAd) return;
    // Set before the request, so that a result delivered during the call itself would still find
    // the flag and clear it.
    awaitingAd = true;
    const int showing = shownCount;
    // The callback holds a reference it must look up again, since the popup may be gone by the
    // time the answer comes.
    engine::Ref<RevivePopup> self(this);
    AdsManager::ShowAd(
        requestParameters,
        [self, showing](AdResult result) {
            if (RevivePopup* popup = self.Get()) popup->OnAdResult(result, showing);
        },
        this);
}

void RevivePopup::OnAdResult(AdResult result, int requestedShowing) {
    // This test comes before the flag is cleared: an answer asked for in showing 1 must not end
    // the wait of a request made in showing 2.
    if (requestedShowing != shownCount) return;
    awaitingAd = false;
    // Closing leaves shownCount unchanged, so an answer after Cancel passes the test above and is
    // stopped here.
    if (!isShown || data.isRevived) return;
    if (result == AdResult::Success) {
        Revive();
        GameEvents::LogPlayerRevive("Rewarded");
        return;
    }
    ToastMessagePopup::ShowMessageIfPresent(AD_FAILED_MESSAGE, MESSAGE_SECONDS);
}

void RevivePopup::OnTapCancel() {
    if (!isShown) return;
    Hide();
    ShowFailPopup();
}

void RevivePopup::Revive() {
    // The use is recorded and saved before the castle is restored, and also when no castle is
    // found.
    data.isRevived = true;
    ResumeDataManager::Save(SAVE_NAME, data);
    if (PlayerCastle* castle = PlayerCastle::Instance()) castle->Revive();
    else engine::Log::Error("RevivePopup | No PlayerCastle in the scene to revive");
    Hide();
}

void RevivePopup::DeclareWiring(engine::Wiring& w) const {
    BasePopup<RevivePopup>::DeclareWiring(w);
    w.Required("gemReviveButton", gemReviveButton);
    w.Required("adReviveButton", adReviveButton);
    w.Required("cancelButton", cancelButton);
    w.Required("currencyIcon", currencyIcon);
    w.Required("costText", costText);
    w.Required("gemDisplayText", gemDisplayText);
    w.RequiredInScene<ResourceManager>();
}

}  // namespace game
