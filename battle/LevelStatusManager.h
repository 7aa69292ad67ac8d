// Which level the player is on (persisted in "LevelStatus") and the configured levels.
#pragma once

#include <vector>

#include "battle/LevelInfo.h"
#include "foundation/MonoSingleton.h"
#include "foundation/SaveData.h"

namespace game {

class LevelStatusManager : public MonoSingleton<LevelStatusManager> {
public:
    static constexpr const char* SAVE_NAME = "LevelStatus";

    struct Data : SaveData {
        int currentLevel = 0;
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, currentLevel)
    };

    std::vector<LevelInfo> levelInfos;  // content: at least one entry
    Data data;

    void OnCreate() override;

    // levelInfos[min(currentLevel, count - 1)]: past the last level, the last one is replayed.
    // Empty (logged) when no level is configured.
    const LevelInfo* GetCurrentLevelInfo() const;
    int GetCurrentLevelNo() const { return data.currentLevel; }
    // Advances by one (saturating) and writes the record at once.
    void UpdateCurrentLevel();
};

}  // namespace game
