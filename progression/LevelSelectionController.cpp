// Play button.
#include "progression/LevelSelectionController.h"

#include <string>

#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/SceneLoader.h"
#include "interface/ToastMessagePopup.h"
#include "monetization/AdsManager.h"
#include "progression/ResourceManager.h"

namespace game {

namespace {
// Wires the play button to a level start and hides the ad banner a few frames after the menu
// starts. A tap goes through its checks in a fixed order, from the guard flag over the energy
// controller and level to the scene index, and only then pays and loads. The start routine and the
// tap share one lookup that remembers the energy controller it found.
void LogError(const std::string& message) { engine::Log::Error("LevelSelectionController | " + message); }
}  // namespace

void LevelSelectionController::OnCreate() {
    if (engine::Button* button = playButton.Get())
        button->onClick.Subscribe<&LevelSelectionController::OnTapPlay>(this);
    else
        LogError(gameObject().name() + " has no playButton");
}

void LevelSelectionController::OnStart() { StartRoutine(HideBannerRoutine()); }

engine::Routine LevelSelectionController::HideBannerRoutine() {
    // Called for its side effect: it fills energyResource, and the returned pointer is not needed
    // here.
    Energy();
    for (int i = 0; i < BANNER_HIDE_DELAY_FRAMES; ++i) co_await engine::NextFrame{};
    AdsManager::SetBanner(false);
}

void LevelSelectionController::OnTapPlay() {
    if (levelStarting) return;
    ResourceController* energy = Energy();
    if (!energy) return;

    // Checked before paying, so content that cannot start a level costs the player nothing.
    LevelStatusManager* levels = LevelStatusManager::Instance();
    if (!levels) {
        LogError("the scene has no LevelStatusManager; no level can start");
        return;
    }
    const LevelInfo* level = levels->GetCurrentLevelInfo();
    if (!level) return;  // logged by the manager
    const int sceneIndex = level->sceneBuildIndex;
    if (!engine::Engine::Current().IsValidSceneIndex(sceneIndex)) {
        LogError("level " + level->name + " names scene " + std::to_string(sceneIndex) + ", which is not in the build");
        return;
    }

    // The last step that can refuse. A false result returns with levelStarting still unset, so the
    // player can tap again.
    if (!energy->TrySpendResource(levelStartingCost)) {
        ToastMessagePopup::ShowMessageIfPresent(NO_ENERGY_MESSAGE, NO_ENERGY_SECONDS);
        return;
    }
    levelStarting = true;
    // The resume record and the scene load take the same index, the one checked before paying.
    ResumeDataManager::CreateResumeData(sceneIndex);
    SceneLoader::LoadScene(sceneIndex, false);
}

// Returns the remembered controller while its reference still resolves and asks the manager again
// otherwise. Callers must handle null.
ResourceController* LevelSelectionController::Energy() {
    if (ResourceController* energy = energyResource.Get()) return energy;
    ResourceManager* resources = ResourceManager::Instance();
    if (!resources) {
        LogError("the scene has no ResourceManager");
        return nullptr;
    }
    energyResource = resources->GetResource(ResourceType::Energy);
    return energyResource.Get();
}

void LevelSelectionController::DeclareWiring(engine::Wiring& w) const {
    w.Required("playButton", playButton);
    w.RequiredFound("energyResource", energyResource);
    w.RequiredInScene<LevelStatusManager>();
    w.RequiredInScene<ResourceManager>();
}

}  // namespace game
