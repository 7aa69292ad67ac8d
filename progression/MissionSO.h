// A staged mission: progress towards the current stage's target, kept in the global tables.
#pragma once

#include <string>
#include <vector>

#include "progression/ItemSO.h"

namespace game {

class MissionSO {
public:
    struct Reward {
        Item item;
        int targetProgress = 1;
    };

    std::string name;  // the mission's identity and save key
    std::vector<Reward> rewards;
    std::string description;
    bool isRepeating = false;

    int GetLevel() const;
    int GetCurrentProgress() const;
    // 1 for a mission without stages, so ratios stay defined.
    int GetTargetProgress() const;
    int GetRewardAmount() const;
    const std::string& GetDescription() const { return description; }
    const std::string& GetSaveName() const { return name; }
    // progress = min(target, progress + increment), stored at once.
    void AddProgress(int increment);
    std::string GetFormattedProgress() const;
    float GetProgressRatio() const;
    bool IsCompleted() const;
    bool IsClaimed() const;

private:
    const Reward* CurrentReward() const;
};

}  // namespace game
