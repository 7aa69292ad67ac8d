// The level-won popup: grants the level's rewards, advances the player to the next level, offers
// to double the currency rewards for a rewarded advertisement, and returns to the menu. It does
// not pause the battle.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "interface/UIShiny.h"
#include "monetization/AdRequest.h"
#include "monetization/AdType.h"
#include "progression/ItemLister.h"

namespace game {

class MissionSO;

class WinPopup : public BasePopup<WinPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<WinPopup>::DeclareWiring(w);
        w.Required("continueButton", continueButton);
        w.Required("doubleRewardButton", doubleRewardButton);
        w.Optional("particle", particle);
        w.Optional("uIShiny", uIShiny);
        w.Optional("levelClearMissionSO", levelClearMissionSO);
        w.Optional("missionDescription", missionDescription);
        w.Optional("missionProgressText", missionProgressText);
        w.Optional("missionSlider", missionSlider);
        w.RequiredFound("rewardLister", rewardLister);
    }
    static constexpr int MENU_SCENE_INDEX = 2;
    static constexpr const char* AD_FAILED_MESSAGE = "Error displaying ad. Wait a little bit, then try again please.";
    static constexpr float MESSAGE_SECONDS = 3.0f;

    // Content settings.
    AdRequest requestParameters;  // the rewarded advertisement of the doubling
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> doubleRewardButton;
    engine::Ref<engine::ParticleEffect> particle;  // celebration drawn in the interface
    engine::Ref<UIShiny> uIShiny;                  // shine over the popup's banner
    MissionSO* levelClearMissionSO = nullptr;      // counts cleared levels; none: not counted
    // Where the popup shows how far the level advanced that mission.
    engine::Ref<engine::Text> missionDescription;
    engine::Ref<engine::Text> missionProgressText;  // "n/target"
    engine::Ref<engine::Slider> missionSlider;
    engine::Ref<ItemLister> rewardLister;          // the first ItemLister among the children when left empty

    // The level's rewards (and the level advance) happen once, however often the popup opens.
    bool rewardsGranted = false;
    // The doubling is taken at most once.
    bool rewardDoubled = false;

    void OnCreate() override;

    // Nothing when already shown. Otherwise opens and restarts the effects; the first time it also
    // grants and lists the current level's rewards, deletes the resume files, advances the level
    // and counts the cleared level, then shows that mission's progress.
    void Show() override;
    // Closes and stops the effects.
    void Hide() override;

    void OnTapDoubleReward();
    // Loads the menu scene with the loading screen (once).
    void OnTapContinue();
    // The doubling advertisement's result; ignored once the popup is closed or the reward doubled.
    void OnAdResult(AdResult result);
    // Grants again the currency entries of the current level's rewards (the level after the one
    // won, since Show advanced it) and lists them; hero cards are not doubled. Once.
    void DoubleReward();

private:
    void GrantRewards();
    void ShowMissionProgress();

    bool awaitingAd = false;
    bool leaving = false;
};

}  // namespace game
