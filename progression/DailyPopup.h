// The daily-reward popup: a week of seven day rewards, one claimable per local calendar day, and
// the schedule's save record "daily_reward".
#pragma once

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/Text.h"
#include "interface/BasePopup.h"
#include "progression/DailyRewardController.h"
#include "progression/DailyRewardSaveData.h"

namespace game {

// Days are never lost: the next claim always takes the next day of the week, and after the
// seventh the week starts again. A claim unlocks the next day at the following local midnight.
// Dates are stored in the clock's fixed local format; an unreadable one makes the reward ready now.
class DailyPopup : public BasePopup<DailyPopup> {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* SAVE_NAME = "daily_reward";
    static constexpr int DAY_COUNT = 7;
    static constexpr int FIRST_VIEW_DELAY_FRAMES = 2;

    // true when a reward is shown as ready, false after a claim. The menu's opener subscribes at
    // its first run; both live in the menu scene.
    engine::Event<bool> DailyRewardCheckerEvent;

    // Content: the seven day views, day 1 first.
    std::vector<engine::Ref<DailyRewardController>> dailyRewards;
    // Optional: a line saying whether a reward waits (readyMessage) or when the next one comes
    // (waitingMessage, in which "{day}" stands for the next day's number).
    engine::Ref<engine::Text> statusText;
    std::string readyMessage;
    std::string waitingMessage;
    // Whether the popup opens by itself on entering the scene while a reward is ready, until the
    // player has closed it that local day (and only once no other popup beside it is shown).
    bool showWhenReady = true;

    DailyRewardSaveData saveData;
    engine::DateTime nextRewardDate;  // saveData.nextUnlockDate, parsed

    // Loads (or creates) the record, then draws the views two frames later.
    void OnStart() override;
    void Show() override;
    // Also remembers the day the player closed it.
    void Hide() override;

    // From nextRewardDate on (local time): a day is claimable from its midnight.
    bool IsRewardReady() const;
    // Records the claim of `tapped` and moves on to the next day; false (nothing recorded) unless
    // `tapped` is the view of dayIndex and its reward is ready. The caller gives the item.
    bool ClaimReward(const DailyRewardController& tapped);
    // Redraws every day view and raises DailyRewardCheckerEvent(true) when a reward is ready.
    void UpdateDailyView();
    // The view claimable now, or nullptr.
    DailyRewardController* ClaimableDay() const;

private:
    void LoadSchedule();
    std::string WaitingText() const;
    void Save();
    engine::Routine FirstViewRoutine();
    bool AnotherPopupShown() const;
};

}  // namespace game
