// Scenery variant selection.
#include "battle/EnvironmentManager.h"

#include <algorithm>

#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Activates one scenery object for the current level and deactivates the others, provided that
// resume data can be read and a level is configured; otherwise the scene's objects keep the state
// they had.
void EnvironmentManager::OnStart() {
    ResumeDataManager::Data marker;
    if (!ResumeDataManager::TryGetResumeData(marker)) return;
    LevelStatusManager* levels = LevelStatusManager::Instance();
    const LevelInfo* level = levels ? levels->GetCurrentLevelInfo() : nullptr;
    if (!level) return;
    if (environments.empty()) {
        engine::Log::Error("EnvironmentManager | No environments are configured");
        return;
    }
    for (auto& env : environments)
        if (env) env->SetActive(false);
    const int last = static_cast<int>(environments.size()) - 1;
    // With 3 environments, variant 7 becomes 2 and variant -1 becomes 0.
    const int index = std::clamp(level->environmentVariant, 0, last);
    if (auto* chosen = environments[static_cast<size_t>(index)].Get()) chosen->SetActive(true);
}

}  // namespace game
