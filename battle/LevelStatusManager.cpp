// Current level bookkeeping.
#include "battle/LevelStatusManager.h"

#include <climits>

#include "engine/Log.h"
#include "foundation/SaveUtility.h"

namespace game {

// Keeps the level number as a count that may run past the configured list: loading repairs a
// negative value, the lookup alone caps it, and advancing stores it uncapped.
void LevelStatusManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (!SaveUtility::TryLoadFromDisk(SAVE_NAME, data)) data = Data{};
    if (data.currentLevel < 0) {
        engine::Log::Warning("LevelStatusManager | Stored level " + std::to_string(data.currentLevel) +
                             " is negative; starting from level 0");
        data.currentLevel = 0;
    }
}

const LevelInfo* LevelStatusManager::GetCurrentLevelInfo() const {
    if (levelInfos.empty()) {
        engine::Log::Error("LevelStatusManager | No levels are configured");
        return nullptr;
    }
    // `data` is public: a negative level set after loading reads as the first level.
    const size_t last = levelInfos.size() - 1;
    // The sign is tested before the cast, because a negative number would become a huge index and
    // pick the last level. With 3 levels, a stored 7 gives index 2.
    const size_t stored = data.currentLevel > 0 ? static_cast<size_t>(data.currentLevel) : 0;
    const size_t index = stored < last ? stored : last;
    return &levelInfos[index];
}

void LevelStatusManager::UpdateCurrentLevel() {
    if (data.currentLevel < INT_MAX) ++data.currentLevel;
    SaveUtility::SaveToDisk(SAVE_NAME, data);
}

}  // namespace game
