// Scene changes through the loading screen.
#include "foundation/SceneLoader.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/CanvasVisibilityController.h"
#include "foundation/GlobalPause.h"
#include "foundation/SceneChangeReset.h"

namespace game {

namespace {
bool CheckIndex(int index) {
    if (engine::Engine::Current().IsValidSceneIndex(index)) return true;
    engine::Log::Error("SceneLoader | No scene with build index " + std::to_string(index) + " (scene count " +
                       std::to_string(engine::Engine::Current().sceneCountInBuildSettings()) + ")");
    return false;
}

// Puts the background-loading priority back when the load ends, also when the routine is stopped
// with its host.
class PriorityScope {
public:
    explicit PriorityScope(LoadingPriority during) : previous_(BackgroundLoading::priority()) {
        BackgroundLoading::SetPriority(during);
    }
    ~PriorityScope() { Restore(); }
    PriorityScope(const PriorityScope&) = delete;
    PriorityScope& operator=(const PriorityScope&) = delete;
    void Restore() {
        if (restored_) return;
        restored_ = true;
        BackgroundLoading::SetPriority(previous_);
    }

private:
    LoadingPriority previous_;
    bool restored_ = false;
};
}  // namespace

void SceneLoader::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    engine::DontDestroyOnLoad(gameObject());
    if (!visibility) visibility = gameObject().GetComponentInChildren<CanvasVisibilityController>(true);
    // Created now rather than in the middle of some frame phase.
    engine::Engine::Current().GetSystem<SceneChangeReset>();
}

void SceneLoader::LoadScene(int index, bool skipLoadingScreen) {
    SceneLoader* loader = Instance();
    if (loader && loader->IsActiveAndEnabled() && !skipLoadingScreen) {
        loader->LoadSceneInternal(index);
        return;
    }
    if (!CheckIndex(index)) return;
    SceneChangeReset::Apply();
    // The load itself applies at the end of the frame; whatever pauses before then is undone again
    // when the new scene replaces the old one.
    SceneChangeReset::Arm();
    (void)engine::Engine::Current().LoadScene(index);
}

void SceneLoader::LoadSceneInternal(int index) {
    if (activeLoadOperation.IsRunning()) {
        engine::Log::Warning("There is an active load operation. Ignoring.");
        return;
    }
    if (!CheckIndex(index)) return;
    activeLoadOperation = StartRoutine(LoadRoutine(index));
}

void SceneLoader::SetProgress(float progress) {
    if (engine::Image* fill = progressFill.Get()) fill->SetFillAmount(progress);
}

engine::Routine SceneLoader::LoadRoutine(int index) {
    if (CanvasVisibilityController* screen = visibility.Get()) screen->Show();
    SetProgress(0);
    PriorityScope priority(loadingPriority);

    co_await engine::WaitRealSeconds(FADE_WAIT_SECONDS);

    SceneChangeReset::Arm();
    const std::shared_ptr<engine::AsyncOperation> load = engine::Engine::Current().LoadSceneAsync(index);
    // A background load never completes inside the call: done at once means it was refused.
    if (load->isDone()) {
        SceneChangeReset::Disarm();
        priority.Restore();
        if (CanvasVisibilityController* screen = visibility.Get()) screen->Hide();
        co_return;
    }
    while (!load->isDone()) {
        SetProgress(load->progress());
        co_await engine::NextFrame{};
    }
    // Normally done by the scene replacement itself; a load that unloaded no scene ends up here.
    SceneChangeReset::ApplyIfArmed();

    SetProgress(1);
    priority.Restore();
    // Releasing assets no longer used by any scene: the engine keeps none that outlive their scene.
    co_await engine::WaitRealSeconds(FADE_WAIT_SECONDS);

    if (CanvasVisibilityController* screen = visibility.Get()) screen->Hide();
    co_await engine::NextFrame{};
}

}  // namespace game
