// Reading daily.json.
#include "content/database/DailyReader.h"

#include <memory>
#include <string>

#include "content/database/ContentDatabase.h"
#include "content/database/ItemReader.h"
#include "progression/DailyPopup.h"

namespace game {

// Builds one DailyRewardSO per object in the rewards array and appends it to db_, in file order.
// ItemReader resolves each reward's item. Surplus entries are reported but still appended.
void DailyReader::Read(ContentReader& r) {
    const engine::JsonValue& rewards = r.Array(r.root(), "", "rewards", true, DailyPopup::DAY_COUNT);
    // The week has exactly seven days: more would never be reached.
    if (rewards.size() > static_cast<size_t>(DailyPopup::DAY_COUNT))
        r.Error("rewards", "has " + std::to_string(rewards.size()) + " entries; the week has exactly " +
                               std::to_string(DailyPopup::DAY_COUNT));
    const ItemReader items(db_, read_);
    r.ForEachObject(rewards, "rewards", [&](const engine::JsonValue& entry, const std::string& at) {
        auto reward = std::make_unique<DailyRewardSO>();
        // A rejected item still leaves a reward with its default item, so later rewards do not
        // move up a day.
        if (std::optional<Item> item = items.Read(r, entry, at)) reward->item = *item;
        db_.dailyRewards_.push_back(std::move(reward));
    });
}

}  // namespace game
