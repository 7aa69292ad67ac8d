// The one way scenes are changed: a loading screen fades in, the scene loads in the background
// while a bar fills, and the screen fades out again.
#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/Image.h"
#include "foundation/BackgroundLoading.h"
#include "foundation/MonoSingleton.h"

namespace game {

class CanvasVisibilityController;

// Kept across scene loads, with its loading screen below it. Every wait of the load runs on real
// time, so loading works while the game is paused. The time scale returns to 1 and the audio pause
// is cleared when the new scene replaces the old one, not before: the old scene stays paused
// during the load.
class SceneLoader : public MonoSingleton<SceneLoader> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("progressFill", progressFill);
        w.RequiredFound("visibility", visibility);
    }
    static constexpr float FADE_WAIT_SECONDS = 0.25f;

    // Content settings.
    LoadingPriority loadingPriority = LoadingPriority::High;  // used only while loading
    engine::Ref<engine::Image> progressFill;                  // fill amount 0..1 shows the progress
    // The loading screen; found among the children (inactive ones included) when left empty.
    engine::Ref<CanvasVisibilityController> visibility;

    // The running load routine; reads as not running when idle.
    engine::RoutineHandle activeLoadOperation;

    // Loads the scene with that build index, replacing the current one. Without a SceneLoader (a
    // scene started directly) or with skipLoadingScreen, the scene is loaded at the end of the
    // frame without a loading screen. An unknown index is an error and changes nothing.
    static void LoadScene(int index, bool skipLoadingScreen);

    bool IsLoading() const { return activeLoadOperation.IsRunning(); }

protected:
    void OnCreate() override;

private:
    void LoadSceneInternal(int index);
    engine::Routine LoadRoutine(int index);
    void SetProgress(float progress);
};

}  // namespace game
