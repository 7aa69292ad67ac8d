// Fail popup.
#include "battle/FailPopup.h"

#include "battle/LevelStatusManager.h"
#include "battle/MissingWidgets.h"
#include "battle/ResumeDataManager.h"
#include "battle/TimerManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/SceneLoader.h"
#include "monetization/GameEvents.h"

namespace game {

// Drives the level-lost popup with separate guards: isShown stops a repeated Show, rewardsGranted
// limits payment, reporting and clearing of resume data to the first opening, and leaving lets
// only one tap load the menu. The pause is taken in Show and given back in Hide.
void FailPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    if (!rewardLister) rewardLister = gameObject().GetComponentInChildren<ItemLister>(true);
    ReportMissingWidgets("FailPopup", {{"continueButton", bool(continueButton)}, {"rewardLister", bool(rewardLister)}});
    if (engine::Button* b = continueButton.Get()) b->onClick.Subscribe<&FailPopup::OnTapContinue>(this);
}

void FailPopup::Show() {
    if (isShown) return;
    BasePopup::Show();
    SetHoldsPause(true);
    if (rewardsGranted) return;
    // Set before the work starts, so a Show arriving while rewards are being granted cannot pay
    // them twice.
    rewardsGranted = true;
    GrantRewards();
    GameEvents::LogPlayerDeath();
    // From here on the level cannot be resumed.
    ResumeDataManager::ClearResumeData();
}

void FailPopup::Hide() {
    BasePopup::Hide();
    SetHoldsPause(false);
}

void FailPopup::GrantRewards() {
    const LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels) {
        engine::Log::Error("FailPopup | No LevelStatusManager in the scene; no rewards are given");
        return;
    }
    const LevelInfo* level = levels->GetCurrentLevelInfo();
    // GetCurrentLevelInfo has already logged the reason.
    if (!level) return;
    for (const Item& reward : level->failRewards) {
        if (!reward.itemSO) {
            engine::Log::Error("FailPopup | A fail reward of " + level->name + " names no item");
            continue;
        }
        // The list shows what AddToInventory returned, not the configured reward. The inventory is
        // filled even when there is no lister.
        const Item granted = reward.itemSO->AddToInventory(reward.amount);
        if (ItemLister* lister = rewardLister.Get()) lister->AddItem(granted);
    }
}

void FailPopup::SetHoldsPause(bool hold) {
    TimerManager::HoldPause(holdsPause, hold);
}

void FailPopup::OnTapContinue() {
    if (leaving) return;
    leaving = true;
    SceneLoader::LoadScene(MENU_SCENE_INDEX, false);
}

}  // namespace game
