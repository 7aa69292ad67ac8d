// Mission rows.
#include "progression/MissionView.h"

#include <string>

#include "engine/Log.h"
#include "interface/ClipTag.h"
#include "interface/GlobalAudioManager.h"
#include "progression/MissionPopup.h"
#include "progression/MissionSO.h"

namespace game {

namespace {
// Draws one mission row and handles its claim button. ShowMission reads the mission afresh and
// runs when the row is filled, when the popup is shown and after a tap, so the row keeps no
// progress of its own. It ends in MissionState, which switches colour, button and shine together.
// Each widget is checked before use, so a missing one leaves the rest working.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void MissionView::OnCreate() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe<&MissionView::OnTapButton>(this);
    else engine::Log::Error("MissionView | " + gameObject().name() + " has no claim button");
}

void MissionView::OnStart() {
    if (MissionPopup* popup = MissionPopup::Instance())
        popup->PopupShownEvent.Subscribe<&MissionView::UpdateMission>(this);
}

void MissionView::ShowMission(MissionSO* mission) {
    displayedMission = mission;
    if (!mission) return;
    // The row is filled also for a claimed mission, so the overlay covers the finished stage
    // rather than an empty row.
    if (engine::Text* t = amountReward.Get()) t->SetText(std::to_string(mission->GetRewardAmount()));
    if (engine::Text* t = description.Get()) t->SetText(mission->GetDescription());
    if (engine::Text* t = progressText.Get()) t->SetText(mission->GetFormattedProgress());
    // Set without notifying, so a redraw does not pass for a change made on the slider.
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(mission->GetProgressRatio());
    if (engine::Image* icon = rewardIcon.Get()) icon->SetSprite(mission->GetRewardIcon());
    if (engine::Image* back = rewarBg.Get(); back && !mission->GetRewardBg().empty())
        back->SetSprite(mission->GetRewardBg());
    const bool claimed = mission->IsClaimed();
    SetShown(complateObj, claimed);
    SetShown(tickObj, claimed);
    // A claimed row's button is not tappable: the reward was paid.
    MissionState(!claimed && mission->IsCompleted());
}

void MissionView::MissionState(bool state) {
    if (engine::Image* back = bg.Get()) back->SetColor(state ? claimColor : defaultColor);
    if (engine::Button* b = button.Get()) b->SetInteractable(state);
    if (UIShiny* s = shiny.Get()) {
        if (state) {
            // A redraw of a row that is still claimable lets a running shine go on instead of
            // starting it over.
            if (!s->isPlaying()) s->Play();
        } else {
            s->Stop();
        }
    }
}

void MissionView::OnTapButton() {
    if (!displayedMission) return;
    const Item given = displayedMission->RewardReceived();
    // An amount of 0 means nothing was given, so no sound plays, but the row is still redrawn.
    if (given.amount > 0) GlobalAudioManager::PlayIfPresent(ClipTag::UI_Confirm);
    ShowMission(displayedMission);
    // Runs after the payment, so the badge goes out when this was the last reward waiting.
    if (MissionPopup* popup = MissionPopup::Instance()) popup->Notification();
}

bool MissionView::IsClaimable() const {
    const engine::Button* b = button.Get();
    // Reads the button as MissionState left it, so it tells what the last redraw showed rather
    // than asking the mission.
    return b && b->IsInteractable();
}

bool MissionView::IsShownDone() const {
    const engine::GameObject* o = complateObj.Get();
    return o && o->activeSelf();
}

}  // namespace game
