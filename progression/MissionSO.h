// A staged mission: progress towards the current stage's target, kept in the global tables, and
// the stage's reward paid when the player claims it.
#pragma once

#include <string>
#include <vector>

#include "progression/ItemSO.h"

namespace game {

class MissionSO {
public:
    static constexpr const char* LEVEL_KEY_SUFFIX = "MissionLevel";

    struct Reward {
        Item item;
        int targetProgress = 1;
    };

    std::string name;  // the mission's identity and save key
    std::vector<Reward> rewards;  // the stages, in order
    std::string description;
    bool isRepeating = false;  // claiming moves to the next stage; otherwise it ends the mission

    // The stored stage, clamped into the stages the content has (0 without stages): content that
    // lost stages since the value was stored leaves the mission on its last one.
    int GetLevel() const;
    // The stored progress, within 0 … the current target.
    int GetCurrentProgress() const;
    // At least 1, also for a mission without stages, so ratios stay defined.
    int GetTargetProgress() const;
    int GetRewardAmount() const;
    // The current stage's item (none without stages), its picture and backdrop ("" without).
    const Item* GetRewardItem() const;
    std::string GetRewardIcon() const;
    std::string GetRewardBg() const;
    const std::string& GetDescription() const { return description; }
    const std::string& GetSaveName() const { return name; }
    // progress = min(target, progress + increment), stored at once; then the scene's missions
    // popup, if any, brings its badge up to date.
    void AddProgress(int increment);
    std::string GetFormattedProgress() const;
    float GetProgressRatio() const;
    bool IsCompleted() const;
    // Only a one-time mission is ever claimed.
    bool IsClaimed() const;
    void SetClaimed(bool state);
    // Whether the current stage's reward can be taken now: completed and not claimed.
    bool CanBeClaimed() const;
    // progress = 0; stage = min(stage + 1, last stage).
    void UpdateMission();
    // Pays the current stage's reward and moves on (repeating) or ends the mission (one-time).
    // Only when CanBeClaimed: a stage is paid once, however often the claim is tapped. Returns
    // what was given (an amount of 0 when nothing was).
    Item RewardReceived();

private:
    const Reward* CurrentReward() const;
    std::string LevelKey() const { return name + LEVEL_KEY_SUFFIX; }
};

}  // namespace game
