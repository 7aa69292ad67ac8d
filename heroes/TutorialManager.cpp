// Tutorial redirect.
#include "heroes/TutorialManager.h"

#include "battle/LevelStatusManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/SceneLoader.h"
#include "heroes/GameplayTutorialManager.h"

namespace game {

void TutorialManager::DeclareWiring(engine::Wiring& w) const { w.RequiredInScene<LevelStatusManager>(); }

void TutorialManager::OnStart() {
    if (GameplayTutorialManager::IsGameplayTutorialFinished()) return;
    // A player always comes through the entry scene, which keeps the scene loader. A menu opened on
    // its own (a developer's --scene menu, a test of the menu) stays the menu.
    if (!SceneLoader::Instance()) return;
    const LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels) {
        engine::Log::Error("TutorialManager | The scene has no LevelStatusManager; no tutorial");
        return;
    }
    if (levels->GetCurrentLevelNo() != 0) return;
    const LevelInfo* level = levels->GetCurrentLevelInfo();
    if (!level) return;  // logged by the manager
    SceneLoader::LoadScene(level->sceneBuildIndex, true);
}

}  // namespace game
