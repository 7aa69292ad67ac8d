// Resume offer.
#include "battle/ResumeGamePopup.h"

#include <string>

#include "battle/MissingWidgets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/SceneLoader.h"

namespace game {

namespace {
// Reads the resume marker at start and, if it names a battle scene, offers to continue there. Both
// taps pass through Answer, which lets only the first one act: yes loads the stored scene and
// leaves the record files for its components to read, no deletes them. The buttons are connected
// only once the marker has been accepted.
constexpr int MENU_SCENE_INDEX = 2;
}  // namespace

void ResumeGamePopup::OnStart() {
    BasePopup::OnStart();
    if (IsStray()) return;
    ResumeDataManager::Data marker;
    if (!ResumeDataManager::TryGetResumeData(marker)) return;
    if (!IsBattleScene(marker.levelIndex)) {
        engine::Log::Warning("ResumeGamePopup | The resume marker names scene " + std::to_string(marker.levelIndex) +
                             ", which is not a battle scene; the resume data is deleted");
        ResumeDataManager::ClearResumeData();
        return;
    }
    resumeData = marker;
    ReportMissingWidgets("ResumeGamePopup", {{"yesButton", bool(yesButton)}, {"noButton", bool(noButton)}});
    if (engine::Button* b = yesButton.Get()) b->onClick.Subscribe<&ResumeGamePopup::OnTapYes>(this);
    if (engine::Button* b = noButton.Get()) b->onClick.Subscribe<&ResumeGamePopup::OnTapNo>(this);
    Show();
}

void ResumeGamePopup::Show() {
    if (isShown) return;
    BasePopup::Show();
}

bool ResumeGamePopup::IsBattleScene(int sceneIndex) const {
    if (isBattleScene) return isBattleScene(sceneIndex);
    // With the menu at 2, scene 3 is the lowest index accepted, provided it is a valid scene
    // index.
    return sceneIndex > MENU_SCENE_INDEX && engine::Engine::Current().IsValidSceneIndex(sceneIndex);
}

bool ResumeGamePopup::Answer() {
    // The flag is never reset, so after yes a tap on no cannot delete the files the loading scene
    // needs.
    if (answered || !isShown) return false;
    answered = true;
    if (engine::Button* b = yesButton.Get()) b->SetInteractable(false);
    if (engine::Button* b = noButton.Get()) b->SetInteractable(false);
    return true;
}

void ResumeGamePopup::OnTapYes() {
    if (!Answer()) return;
    SceneLoader::LoadScene(resumeData.levelIndex, false);
}

void ResumeGamePopup::OnTapNo() {
    if (!Answer()) return;
    ResumeDataManager::ClearResumeData();
    Hide();
}

}  // namespace game
