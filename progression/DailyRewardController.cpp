// Day views of the daily-reward week.
#include "progression/DailyRewardController.h"

#include <string>

#include "engine/Log.h"
#include "progression/DailyPopup.h"

namespace game {

// Displays one day of the week and forwards its tap. The picture and amount are filled once at the
// start, while the popup sets lock, highlight, pulse and tick on each redraw. The view keeps no
// claim state of its own: a tap asks the popup, which decides by its schedule.
void DailyRewardController::OnCreate() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe<&DailyRewardController::OnTap>(this);
    else engine::Log::Error("DailyRewardController on " + gameObject().name() + " has no button");
}

void DailyRewardController::OnStart() {
    if (!dailyRewardSO) {
        engine::Log::Error("DailyRewardController on " + gameObject().name() + " has no reward");
        return;
    }
    if (engine::Image* icon = rewardIcon.Get()) icon->SetSprite(dailyRewardSO->GetItemIcon());
    // Items without a backdrop of their own keep the view's.
    if (engine::Image* bg = rewardBg.Get(); bg && !dailyRewardSO->GetItemBg().empty())
        bg->SetSprite(dailyRewardSO->GetItemBg());
    if (engine::Text* text = rewardText.Get()) text->SetText(std::to_string(dailyRewardSO->GetItemAmount()));
}

void DailyRewardController::OnTap() {
    DailyPopup* popup = DailyPopup::Instance();
    if (!popup) {
        engine::Log::Error("DailyRewardController | No DailyPopup in this scene; nothing is claimed");
        return;
    }
    // The popup has already advanced, redrawn and saved when this returns true, so the item
    // follows a recorded claim.
    if (!popup->ClaimReward(*this)) return;
    if (dailyRewardSO) dailyRewardSO->RewardReceived();
    StopPulse();
}

// Lock and highlight are always set to opposite states. A locked day leaves with its focus image
// at full alpha, as StopPulse restored it.
void DailyRewardController::UnlockState(bool state) {
    if (engine::GameObject* lock = lockHolder.Get()) lock->SetActive(!state);
    if (engine::GameObject* border = aveliableBorder.Get()) border->SetActive(state);
    // Every Show redraws the views: a running pulse is ended first, so pulses never pile up.
    StopPulse();
    engine::Image* image = focus.Get();
    if (!state || !image) return;
    image->SetAlpha(1.0f);
    // Each leg takes 0.35 s, so alpha goes from 1 to 0.5 and back in 0.7 s, and repeats until
    // StopPulse kills it.
    fadeTween = engine::TweenFloat(
                    image, [image] { return image->color().a; }, [image](float a) { image->SetAlpha(a); },
                    PULSE_ALPHA, PULSE_SECONDS)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

void DailyRewardController::ReceiptStatus(bool state) {
    if (engine::GameObject* tick = check.Get()) tick->SetActive(state);
}

// The highlight itself is the record of the state, so this changes only through UnlockState;
// without a highlight object the day is never claimable.
bool DailyRewardController::IsClaimable() const {
    const engine::GameObject* border = aveliableBorder.Get();
    return border && border->activeSelf();
}

// Killing the tween midway could leave the image at, say, 0.7, hence the reset to 1. It may be
// called with no pulse running.
void DailyRewardController::StopPulse() {
    fadeTween.Kill(false);
    fadeTween = {};
    if (engine::Image* image = focus.Get()) image->SetAlpha(1.0f);
}

void DailyRewardController::DeclareWiring(engine::Wiring& w) const {
    w.Required("button", button);
    w.Required("lockHolder", lockHolder);
    w.Required("aveliableBorder", aveliableBorder);
    w.Required("check", check);
    w.Required("focus", focus);
    w.Required("rewardIcon", rewardIcon);
    w.Required("rewardBg", rewardBg);
    w.Required("rewardText", rewardText);
    w.Required("dailyRewardSO", dailyRewardSO);
    w.RequiredInScene<DailyPopup>();
}

}  // namespace game
