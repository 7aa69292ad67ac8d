// One day's reward of the daily-reward week: a content record holding the item given that day.
#pragma once

#include <string>

#include "progression/ItemSO.h"

namespace game {

class DailyRewardSO {
public:
    Item item;

    // The item's picture and backdrop (empty when the record has no item).
    const std::string& GetItemIcon() const;
    const std::string& GetItemBg() const;
    int GetItemAmount() const { return item.amount; }
    // Gives the item (currencies with the counter's gain, cards through the card collection) and
    // returns what was given.
    Item RewardReceived();
};

}  // namespace game
