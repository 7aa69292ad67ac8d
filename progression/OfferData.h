// The save record of one shop offer: whether a day window runs, the claims made in it, and when
// it ends.
#pragma once

#include <string>

#include "foundation/SaveData.h"

namespace game {

struct OfferData : SaveData {
    bool offerActive = true;         // true: no window runs (no claim since the last reset)
    int currentReceivingAmount = 0;  // claims made in the current window
    std::string nextUnlockDate;      // end of the window, engine::Clock::FormatDate (local time)
};
GK_JSON_FIELDS_DERIVED(OfferData, SaveData, offerActive, currentReceivingAmount, nextUnlockDate)

}  // namespace game
