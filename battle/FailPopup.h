// The level-lost popup: grants the level's consolation rewards, ends the resumable battle and
// returns to the menu. The battle stands still while it is open.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "interface/BasePopup.h"
#include "progression/ItemLister.h"

namespace game {

class FailPopup : public BasePopup<FailPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        BasePopup<FailPopup>::DeclareWiring(w);
        w.Required("continueButton", continueButton);
        w.RequiredFound("rewardLister", rewardLister);
    }
    static constexpr int MENU_SCENE_INDEX = 2;

    // Content settings.
    engine::Ref<engine::Button> continueButton;
    engine::Ref<ItemLister> rewardLister;  // the first ItemLister among the children when left empty

    // Whether this popup holds one of the level timer's pause requests (see RevivePopup).
    bool holdsPause = false;
    // The consolation rewards are given once per level, however often the popup opens.
    bool rewardsGranted = false;

    void OnCreate() override;

    // Nothing when already shown. Otherwise opens, pauses the battle and, the first time, grants
    // and lists the current level's fail rewards, reports the death and deletes the resume files.
    void Show() override;
    void Hide() override;

    // Loads the menu scene with the loading screen (once).
    void OnTapContinue();

private:
    void GrantRewards();
    void SetHoldsPause(bool hold);

    bool leaving = false;
};

}  // namespace game
