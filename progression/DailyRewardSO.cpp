// Daily reward records.
#include "progression/DailyRewardSO.h"

#include "engine/Log.h"

namespace game {

namespace {
// Forwards a day's picture, backdrop and giving to its item. The getters return references, so the
// fallback for a record without an item must be an object that outlives the call.
const std::string NO_SPRITE;
}  // namespace

const std::string& DailyRewardSO::GetItemIcon() const { return item.itemSO ? item.itemSO->GetIcon() : NO_SPRITE; }

const std::string& DailyRewardSO::GetItemBg() const { return item.itemSO ? item.itemSO->GetItemBg() : NO_SPRITE; }

Item DailyRewardSO::RewardReceived() {
    if (!item.itemSO) {
        engine::Log::Error("DailyRewardSO | The reward has no item; nothing is given");
        return {};
    }
    return item.itemSO->AddToInventory(item.amount);
}

}  // namespace game
