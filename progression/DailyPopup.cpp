// The daily-reward week.
#include "progression/DailyPopup.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/SaveUtility.h"
#include "monetization/GameEvents.h"

namespace game {

namespace {
// Runs the week's schedule from a stored day index and unlock date. Starting loads the record,
// then a routine draws the views and may open the popup. A tap on a day view comes back through
// ClaimReward, which moves the index and the date on, redraws and saves. The index and
// nextRewardDate decide what every redraw shows, so both must be set before UpdateDailyView runs.
void LogWarning(const std::string& message) { engine::Log::Warning("DailyPopup | " + message); }
std::string Today() { return engine::Clock::FormatDate(engine::Clock::Now().Date()); }
}  // namespace

void DailyPopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    // The schedule comes first, because the routine's redraw reads the index and date it sets.
    LoadSchedule();
    StartRoutine(FirstViewRoutine());
}

void DailyPopup::Show() {
    BasePopup::Show();
    UpdateDailyView();
}

void DailyPopup::Hide() {
    // Read before the base call, so the test below sees the state from before this hide.
    const bool wasShown = isShown;
    BasePopup::Hide();
    // Only the first close of a day writes the record.
    if (!wasShown || saveData.closedDate == Today()) return;
    saveData.closedDate = Today();
    Save();
}

bool DailyPopup::IsRewardReady() const { return engine::Clock::Now() >= nextRewardDate; }

bool DailyPopup::ClaimReward(const DailyRewardController& tapped) {
    const int day = saveData.dayIndex;
    // The index is checked against the list before it is used, and the tapped view is compared by
    // identity, so two days sharing one reward record stay distinct.
    const bool next = day >= 0 && static_cast<size_t>(day) < dailyRewards.size() &&
                      dailyRewards[static_cast<size_t>(day)].Get() == &tapped;
    if (!next || !IsRewardReady()) return false;
    GameEvents::LogDailyClaimed(day);
    // Index 2 becomes 3, while index 6, the seventh day, goes back to 0.
    saveData.dayIndex = day == DAY_COUNT - 1 ? 0 : day + 1;
    nextRewardDate = engine::Clock::TomorrowMidnight(engine::Clock::Now());
    saveData.nextUnlockDate = engine::Clock::FormatDate(nextRewardDate);
    // Index and date have both moved, so this redraw locks every day. After the seventh claim the
    // index is 0 and all ticks disappear.
    UpdateDailyView();
    // The redraw raises only true, so the end of readiness is announced here.
    DailyRewardCheckerEvent.Raise(false);
    Save();
    return true;
}

// With index 3 and the reward ready, views 0 to 2 get the tick, view 3 is unlocked and views 4 to
// 6 are locked. Before the unlock date view 3 is locked as well.
void DailyPopup::UpdateDailyView() {
    const bool ready = IsRewardReady();
    for (size_t i = 0; i < dailyRewards.size(); ++i) {
        DailyRewardController* view = dailyRewards[i].Get();
        if (!view) continue;
        const int day = static_cast<int>(i);
        if (day == saveData.dayIndex && ready) {
            view->UnlockState(true);
            DailyRewardCheckerEvent.Raise(true);
        } else {
            view->UnlockState(false);
        }
        view->ReceiptStatus(day < saveData.dayIndex);
    }
    if (engine::Text* text = statusText.Get()) text->SetText(ready ? readyMessage : WaitingText());
}

// Index 2 puts "3" in place of the first "{day}"; a message without that mark is returned
// unchanged.
std::string DailyPopup::WaitingText() const {
    static constexpr std::string_view DAY = "{day}";
    std::string text = waitingMessage;
    if (const size_t at = text.find(DAY); at != std::string::npos)
        text.replace(at, DAY.size(), std::to_string(saveData.dayIndex + 1));
    return text;
}

// Asks what the views display, so the answer follows the last redraw and not the clock.
DailyRewardController* DailyPopup::ClaimableDay() const {
    for (const auto& view : dailyRewards)
        if (view && view->IsClaimable()) return view.Get();
    return nullptr;
}

void DailyPopup::LoadSchedule() {
    const engine::DateTime now = engine::Clock::Now();
    if (SaveUtility::Load(SAVE_NAME, saveData) != LoadStatus::Loaded) {
        // The first run (or a record set aside as unreadable): day 1 is ready at once.
        saveData = DailyRewardSaveData{};
        saveData.nextUnlockDate = engine::Clock::FormatDate(now);
        // Parsed back from the stored text, so this run uses the same moment a later load will
        // read. The unchecked dereference relies on ParseDate accepting what FormatDate writes.
        nextRewardDate = *engine::Clock::ParseDate(saveData.nextUnlockDate);
        Save();
        return;
    }
    bool changed = false;
    // A day the views cannot show could never be claimed: the week starts again instead.
    const int days = std::min(DAY_COUNT, static_cast<int>(dailyRewards.size()));
    if (saveData.dayIndex < 0 || saveData.dayIndex >= days) {
        LogWarning("Stored day " + std::to_string(saveData.dayIndex) + " is outside the week; starting at day 1");
        saveData.dayIndex = 0;
        changed = true;
    }
    if (std::optional<engine::DateTime> parsed = engine::Clock::ParseDate(saveData.nextUnlockDate)) {
        nextRewardDate = *parsed;
    } else {
        // An unreadable date must not stop the rewards for ever: the reward is ready now.
        LogWarning("Stored nextUnlockDate \"" + saveData.nextUnlockDate + "\" is not a date; the reward is ready now");
        saveData.nextUnlockDate = engine::Clock::FormatDate(now);
        nextRewardDate = *engine::Clock::ParseDate(saveData.nextUnlockDate);
        changed = true;
    }
    if (changed) Save();
}

void DailyPopup::Save() { SaveUtility::SaveToDisk(SAVE_NAME, saveData); }

engine::Routine DailyPopup::FirstViewRoutine() {
    // Two frames leave the opener's OnStart time to subscribe before the first redraw raises the
    // event.
    for (int i = 0; i < FIRST_VIEW_DELAY_FRAMES; ++i) co_await engine::NextFrame{};
    UpdateDailyView();
    if (!showWhenReady || !IsRewardReady() || saveData.closedDate == Today()) co_return;
    // A popup the scene opened first (an unfinished battle's question) is answered first.
    co_await engine::WaitUntil([this] { return !AnotherPopupShown(); });
    // The wait can last long, so both conditions are tested again: the popup may have been opened
    // by hand, or the reward claimed, meanwhile.
    if (!isShown && IsRewardReady()) Show();
}

// Looks only at active siblings under the same parent. The alpha's target is compared, not its
// present value, so a popup told to fade out no longer counts.
bool DailyPopup::AnotherPopupShown() const {
    const engine::Transform* parent = transform().parent();
    if (!parent) return false;
    const engine::GameObject& holder = parent->gameObject();
    for (size_t i = 0; i < holder.ChildCount(); ++i) {
        const engine::GameObject* sibling = holder.ChildObject(i);
        if (!sibling || sibling == &gameObject() || !sibling->activeInHierarchy()) continue;
        const auto* visibility = sibling->GetComponent<CanvasVisibilityController>();
        if (visibility && visibility->alpha.targetValue > 0.5f) return true;
    }
    return false;
}

void DailyPopup::DeclareWiring(engine::Wiring& w) const {
    BasePopup<DailyPopup>::DeclareWiring(w);
    w.RequiredEach("dailyRewards", dailyRewards, DAY_COUNT);
    w.Optional("statusText", statusText);
}

}  // namespace game
