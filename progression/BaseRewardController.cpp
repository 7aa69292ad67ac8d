// Shop offers: the record, the day window and the view shared by every kind.
#include "progression/BaseRewardController.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/SaveUtility.h"
#include "interface/ToastMessagePopup.h"
#include "progression/ResourceItemSO.h"

namespace game {

void BaseRewardController::OnCreate() {
    if (engine::Button* b = button.Get()) b->onClick.Subscribe<&BaseRewardController::OnButtonClicked>(this);
    else LogError("has no button; it cannot be claimed");
    if (totalReceivingAmount < 1) LogError(fmt::format("allows {} claims a day; it is never claimable", totalReceivingAmount));
}

void BaseRewardController::OnStart() {
    LoadRecord();
    UpdateOfferView();
}

void BaseRewardController::OnUpdate() {
    if (!loaded_ || saveData.offerActive) return;
    RefreshWindow();
    if (saveData.offerActive) return;
    if (engine::Text* timer = timerTextTmp.Get()) timer->SetText(FormatCountdown(nextDay - engine::Clock::Now()));
}

void BaseRewardController::OnTap() {
    RefreshWindow();
    if (HasDailyLimit()) ToastMessagePopup::ShowMessageIfPresent(LIMIT_MESSAGE, TOAST_SECONDS);
}

void BaseRewardController::UpdateOfferView() {
    if (engine::Text* claims = receivingAmountTmp.Get())
        claims->SetText(fmt::format("{}/{}", saveData.currentReceivingAmount, totalReceivingAmount));
    if (engine::Text* amount = rewardAmountTmp.Get()) amount->SetText(std::to_string(rewardAmount));
    if (saveData.offerActive)
        if (engine::Text* timer = timerTextTmp.Get()) timer->SetText(IDLE_TIMER_TEXT);
}

void BaseRewardController::ClaimReward() {
    if (!item) {
        LogError("has no item to give");
        return;
    }
    const int claimed = saveData.currentReceivingAmount;
    saveData.currentReceivingAmount = claimed + 1;
    if (claimed == 0) {
        nextDay = engine::Clock::TomorrowMidnight(engine::Clock::Now());
        saveData.offerActive = false;
    }
    item->AddToInventory(rewardAmount);
    Save();
    UpdateOfferView();
}

std::string BaseRewardController::FormatCountdown(engine::TimeSpan remaining) {
    if (remaining.milliseconds < 0) remaining = {};
    return fmt::format("{:02}:{:02}:{:02}", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
}

const char* BaseRewardController::ClaimedItemType() const {
    return dynamic_cast<const ResourceItemSO*>(item) ? "Gem" : "HeroCard";
}

void BaseRewardController::LogError(const std::string& message) const {
    engine::Log::Error("Offer " + gameObject().name() + " " + message);
}

void BaseRewardController::LoadRecord() {
    loaded_ = true;
    const engine::DateTime now = engine::Clock::Now();
    if (!SaveUtility::TryLoadFromDisk(SAVE_NAME, saveData)) {
        saveData = OfferData{};
        saveData.nextUnlockDate = engine::Clock::FormatDate(now);
        nextDay = now;
        Save();
        return;
    }
    if (saveData.offerActive) {
        nextDay = engine::Clock::ParseDate(saveData.nextUnlockDate).value_or(now);
        return;
    }
    const std::optional<engine::DateTime> end = engine::Clock::ParseDate(saveData.nextUnlockDate);
    if (!end) {
        // An unreadable date must not keep the offer locked: its window counts as over.
        engine::Log::Warning(fmt::format("Offer {} | Stored window end \"{}\" is not a date; the window is over",
                                         SAVE_NAME, saveData.nextUnlockDate));
        nextDay = now;
        ResetWindow();
        return;
    }
    nextDay = *end;
    // A window never outlasts the next midnight; a later end means the clock was set back since.
    const engine::DateTime latest = engine::Clock::TomorrowMidnight(now);
    if (nextDay > latest) {
        nextDay = latest;
        Save();
    }
    RefreshWindow();
}

void BaseRewardController::RefreshWindow() {
    if (saveData.offerActive || !(engine::Clock::Now() > nextDay)) return;
    ResetWindow();
    UpdateOfferView();
}

void BaseRewardController::ResetWindow() {
    saveData.offerActive = true;
    saveData.currentReceivingAmount = 0;
    Save();
}

void BaseRewardController::Save() {
    saveData.nextUnlockDate = engine::Clock::FormatDate(nextDay);
    SaveUtility::SaveToDisk(SAVE_NAME, saveData);
}

void BaseRewardController::DeclareWiring(engine::Wiring& w) const {
    w.Required("SAVE_NAME", SAVE_NAME, std::string());
    w.Required("button", button);
    w.Required("item", item);
    w.Required("timerTextTmp", timerTextTmp);
    w.Required("rewardAmountTmp", rewardAmountTmp);
    w.Required("receivingAmountTmp", receivingAmountTmp);
}

}  // namespace game
