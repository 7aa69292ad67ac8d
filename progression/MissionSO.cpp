// Mission progress in the global tables.
#include "progression/MissionSO.h"

#include <algorithm>
#include <cstdint>

#include "foundation/SaveUtility.h"

namespace game {

// Derives a mission's state from stored values on each call. Progress and the claimed flag share
// the mission's name as key but sit in separate integer and bool tables. The stored level picks
// the reward stage, whose target caps progress and decides completion.
int MissionSO::GetLevel() const { return SaveUtility::GlobalIntegers().Get(name + "MissionLevel", 0); }
int MissionSO::GetCurrentProgress() const { return SaveUtility::GlobalIntegers().Get(name, 0); }

const MissionSO::Reward* MissionSO::CurrentReward() const {
    if (rewards.empty()) return nullptr;
    // A level outside the list uses the nearest stage: with three stages, 5 gives index 2 and -1
    // gives 0.
    const int level = std::clamp(GetLevel(), 0, static_cast<int>(rewards.size()) - 1);
    return &rewards[static_cast<size_t>(level)];
}

int MissionSO::GetTargetProgress() const {
    const Reward* r = CurrentReward();
    // At least 1, because GetProgressRatio divides by it.
    return r ? std::max(1, r->targetProgress) : 1;
}

int MissionSO::GetRewardAmount() const {
    const Reward* r = CurrentReward();
    return r ? r->item.amount : 0;
}

void MissionSO::AddProgress(int increment) {
    const int64_t sum = static_cast<int64_t>(GetCurrentProgress()) + increment;
    // With progress 8, target 10 and increment 5 this stores 10; the surplus is not carried to a
    // later stage.
    const int progress = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, GetTargetProgress()));
    SaveUtility::GlobalIntegers().Set(name, progress);
}

std::string MissionSO::GetFormattedProgress() const {
    return std::to_string(GetCurrentProgress()) + "/" + std::to_string(GetTargetProgress());
}

float MissionSO::GetProgressRatio() const {
    return static_cast<float>(GetCurrentProgress()) / static_cast<float>(GetTargetProgress());
}

bool MissionSO::IsCompleted() const { return GetCurrentProgress() >= GetTargetProgress(); }
bool MissionSO::IsClaimed() const { return SaveUtility::GlobalBools().Get(name, false); }

}  // namespace game
