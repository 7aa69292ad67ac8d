// Win popup.
#include "battle/WinPopup.h"

#include "battle/LevelStatusManager.h"
#include "battle/MissingWidgets.h"
#include "battle/ResumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/SceneLoader.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "progression/MissionSO.h"
#include "progression/ResourceItemSO.h"

namespace game {

namespace {
// Null means there is no LevelStatusManager, which is logged here, so callers just return without
// granting anything. The answer follows the manager's current level and therefore changes once
// Show has advanced it.
const LevelInfo* CurrentLevel() {
    const LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels) {
        engine::Log::Error("WinPopup | No LevelStatusManager in the scene; no rewards are given");
        return nullptr;
    }
    return levels->GetCurrentLevelInfo();
}
}  // namespace

// A stray popup returns before any tap handler is subscribed. A wired rewardLister is kept; the
// child search only fills an empty one, and it runs before the report so that only a failed search
// is reported as missing.
void WinPopup::OnCreate() {
    BasePopup::OnCreate();
    if (IsStray()) return;
    if (!rewardLister) rewardLister = gameObject().GetComponentInChildren<ItemLister>(true);
    ReportMissingWidgets("WinPopup", {{"continueButton", bool(continueButton)},
                                      {"doubleRewardButton", bool(doubleRewardButton)},
                                      {"particle", bool(particle)},
                                      {"uIShiny", bool(uIShiny)},
                                      {"rewardLister", bool(rewardLister)}});
    if (engine::Button* b = continueButton.Get()) b->onClick.Subscribe<&WinPopup::OnTapContinue>(this);
    if (engine::Button* b = doubleRewardButton.Get()) b->onClick.Subscribe<&WinPopup::OnTapDoubleReward>(this);
}

// The first opening pays out; later openings stop at rewardsGranted and only replay the effects.
// GrantRewards must precede UpdateCurrentLevel, because it reads the current level and would
// otherwise pay the next level's rewards.
void WinPopup::Show() {
    if (isShown) return;
    BasePopup::Show();
    if (engine::ParticleEffect* fx = particle.Get()) {
        // Particles left from an earlier opening are cleared, so the effect starts from nothing.
        fx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        fx->Play();
    }
    if (UIShiny* shiny = uIShiny.Get()) shiny->Play();
    if (rewardsGranted) return;
    rewardsGranted = true;
    GrantRewards();
    // A crash or closing from here on does not resume the finished level.
    ResumeDataManager::ClearResumeData();
    if (LevelStatusManager* levels = LevelStatusManager::Instance()) levels->UpdateCurrentLevel();
    // Counted before ShowMissionProgress, so the texts and slider already include this win.
    if (levelClearMissionSO) levelClearMissionSO->AddProgress(1);
    ShowMissionProgress();
}

void WinPopup::ShowMissionProgress() {
    const MissionSO* mission = levelClearMissionSO;
    if (!mission) return;
    if (engine::Text* t = missionDescription.Get()) t->SetText(mission->GetDescription());
    if (engine::Text* t = missionProgressText.Get())
        t->SetText(mission->IsClaimed() ? "Done" : mission->GetFormattedProgress());
    // Set without notifying, so listeners to the slider's value do not take this for player input.
    if (engine::Slider* s = missionSlider.Get()) s->SetValueWithoutNotify(mission->GetProgressRatio());
}

void WinPopup::Hide() {
    BasePopup::Hide();
    if (engine::ParticleEffect* fx = particle.Get()) fx->Stop();
    if (UIShiny* shiny = uIShiny.Get()) shiny->Stop();
}

// An entry without an item is logged and skipped, and the remaining ones are still granted. The
// list shows the Item that AddToInventory returns, not the configured entry.
void WinPopup::GrantRewards() {
    const LevelInfo* level = CurrentLevel();
    if (!level) return;
    for (const Item& reward : level->successRewards) {
        if (!reward.itemSO) {
            engine::Log::Error("WinPopup | A success reward of " + level->name + " names no item");
            continue;
        }
        const Item granted = reward.itemSO->AddToInventory(reward.amount);
        if (ItemLister* lister = rewardLister.Get()) lister->AddItem(granted);
    }
}

void WinPopup::OnTapDoubleReward() {
    // One advertisement at a time: a second tap while one is playing would only be refused.
    if (!isShown || rewardDoubled || awaitingAd) return;
    // Set before ShowAd, so a result delivered during that call can clear it again rather than
    // leave the button blocked.
    awaitingAd = true;
    // The callback holds a Ref instead of a bare pointer and checks it, since the popup may be
    // gone when the result arrives.
    engine::Ref<WinPopup> self(this);
    AdsManager::ShowAd(
        requestParameters,
        [self](AdResult result) {
            if (WinPopup* popup = self.Get()) popup->OnAdResult(result);
        },
        this);
}

void WinPopup::OnAdResult(AdResult result) {
    // Cleared before the early return, so a failed or ignored result still lets a later tap
    // request another advertisement.
    awaitingAd = false;
    if (!isShown || rewardDoubled) return;
    if (result == AdResult::Success) DoubleReward();
    else ToastMessagePopup::ShowMessageIfPresent(AD_FAILED_MESSAGE, MESSAGE_SECONDS);
}

void WinPopup::DoubleReward() {
    // Before Show the level has not advanced: there is nothing to double yet.
    if (rewardDoubled || !rewardsGranted) return;
    rewardDoubled = true;
    if (engine::Button* b = doubleRewardButton.Get()) b->SetInteractable(false);
    const LevelInfo* level = CurrentLevel();
    if (!level) return;
    for (const Item& reward : level->successRewards) {
        // The cast also yields null for an entry without an item. With entries of 50 of a resource
        // and 1 of another kind, only the 50 are added again.
        if (!dynamic_cast<ResourceItemSO*>(reward.itemSO)) continue;
        const Item granted = reward.itemSO->AddToInventory(reward.amount);
        if (ItemLister* lister = rewardLister.Get()) lister->AddItem(granted);
    }
}

void WinPopup::OnTapContinue() {
    if (leaving) return;
    // Not set back here, so further taps cannot start a second load.
    leaving = true;
    SceneLoader::LoadScene(MENU_SCENE_INDEX, false);
}

}  // namespace game
