// Mission progress in the global tables.
#include "progression/MissionSO.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "foundation/SaveUtility.h"
#include "progression/MissionPopup.h"

namespace game {

// Keeps a mission's stage, progress and claimed flag in the global save tables and derives the
// rest from them on each call. The stored stage picks the current reward, that reward gives the
// target, and the target caps the progress, so a change of stage shifts all three. Claiming pays
// the reward first, then either moves to the next stage or sets the claimed flag.
int MissionSO::GetLevel() const {
    if (rewards.empty()) return 0;
    return std::clamp(SaveUtility::GlobalIntegers().Get(LevelKey(), 0), 0, static_cast<int>(rewards.size()) - 1);
}

int MissionSO::GetCurrentProgress() const {
    return std::clamp(SaveUtility::GlobalIntegers().Get(name, 0), 0, GetTargetProgress());
}

const MissionSO::Reward* MissionSO::CurrentReward() const {
    if (rewards.empty()) return nullptr;
    return &rewards[static_cast<size_t>(GetLevel())];
}

int MissionSO::GetTargetProgress() const {
    const Reward* r = CurrentReward();
    return r ? std::max(1, r->targetProgress) : 1;
}

int MissionSO::GetRewardAmount() const {
    const Reward* r = CurrentReward();
    return r ? r->item.amount : 0;
}

const Item* MissionSO::GetRewardItem() const {
    const Reward* r = CurrentReward();
    return r ? &r->item : nullptr;
}

std::string MissionSO::GetRewardIcon() const {
    const Item* item = GetRewardItem();
    return item && item->itemSO ? item->itemSO->GetIcon() : std::string();
}

std::string MissionSO::GetRewardBg() const {
    const Item* item = GetRewardItem();
    return item && item->itemSO ? item->itemSO->GetItemBg() : std::string();
}

void MissionSO::AddProgress(int increment) {
    // Added in 64 bits, since a large increment could overflow an int. With a target of 10,
    // progress 8 plus 5 is stored as 10, and 2 minus 5 as 0.
    const int64_t sum = static_cast<int64_t>(GetCurrentProgress()) + increment;
    SaveUtility::GlobalIntegers().Set(name, static_cast<int>(std::clamp<int64_t>(sum, 0, GetTargetProgress())));
    if (MissionPopup* popup = MissionPopup::Instance()) popup->Notification();
}

std::string MissionSO::GetFormattedProgress() const {
    return fmt::format("{}/{}", GetCurrentProgress(), GetTargetProgress());
}

float MissionSO::GetProgressRatio() const {
    return static_cast<float>(GetCurrentProgress()) / static_cast<float>(GetTargetProgress());
}

// Progress is capped at the target, so this holds exactly when the two are equal.
bool MissionSO::IsCompleted() const { return GetCurrentProgress() >= GetTargetProgress(); }

// A flag left from when the mission was one-time would otherwise stop a repeating one for good.
bool MissionSO::IsClaimed() const { return !isRepeating && SaveUtility::GlobalBools().Get(name, false); }

void MissionSO::SetClaimed(bool state) { SaveUtility::GlobalBools().Set(name, state); }

bool MissionSO::CanBeClaimed() const { return !rewards.empty() && IsCompleted() && !IsClaimed(); }

void MissionSO::UpdateMission() {
    SaveUtility::GlobalIntegers().Set(name, 0);
    const int last = std::max(0, static_cast<int>(rewards.size()) - 1);
    // With three stages last is 2: stage 0 moves to 1, while stage 2 stays at 2, so the final
    // stage repeats.
    SaveUtility::GlobalIntegers().Set(LevelKey(), std::min(GetLevel() + 1, last));
}

Item MissionSO::RewardReceived() {
    if (!CanBeClaimed()) return {};
    // CurrentReward cannot be null here, because CanBeClaimed is false without stages. The
    // reference is taken before UpdateMission changes which stage is current.
    const Item& reward = CurrentReward()->item;
    const Item given = reward.itemSO ? reward.itemSO->AddToInventory(reward.amount) : Item{};
    if (isRepeating) UpdateMission();
    else SetClaimed(true);
    return given;
}

}  // namespace game
