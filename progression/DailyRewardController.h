// One day of the daily-reward week: the reward's picture and amount, the lock over a day not yet
// claimable, the highlight and pulse of the claimable day, and the tick of a day already claimed.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/DailyRewardSO.h"

namespace game {

class DailyRewardController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr float PULSE_SECONDS = 0.35f;
    static constexpr float PULSE_ALPHA = 0.5f;  // the focus image fades from 1 to this and back

    // Content.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> lockHolder;       // covers the day and takes its taps while locked
    engine::Ref<engine::GameObject> aveliableBorder;  // the highlight of the claimable day
    engine::Ref<engine::GameObject> check;            // the tick of a day claimed in this week
    engine::Ref<engine::Image> focus;                 // pulses on the claimable day
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Image> rewardBg;
    engine::Ref<engine::Text> rewardText;
    DailyRewardSO* dailyRewardSO = nullptr;  // a content record: outlives the scene

    engine::TweenHandle fadeTween;  // the running pulse, if any

    // Binds the button's click to OnTap.
    void OnCreate() override;
    // Shows the reward's picture, backdrop and amount.
    void OnStart() override;

    // Claims the day through the popup; the item is given only when the popup accepts the claim
    // (the day is the claimable one and its reward is ready), so a second tap gives nothing.
    void OnTap();
    // true: the day is claimable (lock hidden, highlight shown, pulse running); false: locked.
    void UnlockState(bool state);
    // Shows the tick exactly when `state`.
    void ReceiptStatus(bool state);
    // Whether the day is shown as claimable: what a player sees before tapping.
    bool IsClaimable() const;

private:
    void StopPulse();
};

}  // namespace game
