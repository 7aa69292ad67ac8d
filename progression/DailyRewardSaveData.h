// The stored state of the daily-reward week, the save record "daily_reward".
#pragma once

#include <string>

#include "foundation/SaveData.h"

namespace game {

struct DailyRewardSaveData : SaveData {
    int dayIndex = 0;            // the day (0 to 6) whose reward is claimed next
    std::string nextUnlockDate;  // local time from which that reward can be claimed, Clock::FormatDate
    // The local day (its midnight, Clock::FormatDate) on which the popup was last closed: until the
    // next day it no longer opens by itself.
    std::string closedDate;
    GK_JSON_MEMBER_FIELDS_DERIVED(DailyRewardSaveData, SaveData, dayIndex, nextUnlockDate, closedDate)
};

}  // namespace game
