// Entry scene start-up.
#include "foundation/EntrySceneHandler.h"

#include "foundation/SDKInitializer.h"
#include "foundation/SceneLoader.h"

namespace game {

namespace {
constexpr int FALLBACK_FRAME_RATE = 60;
}

int EntrySceneHandler::TargetFrameRate(engine::RefreshRate rate) {
    if (rate.denominator == 0) return FALLBACK_FRAME_RATE;
    // Integer division drops the fraction: 60000/1001 gives 59. A numerator smaller than the
    // denominator gives 0, which the next line turns into 60.
    const unsigned hz = rate.numerator / rate.denominator;
    return hz < 1 ? FALLBACK_FRAME_RATE : static_cast<int>(hz);
}

void EntrySceneHandler::OnCreate() {
    MonoSingleton::OnCreate();
    // A stray instance is not kept across scene loads, and OnStart leaves it out too, so it
    // neither changes the display settings nor loads the menu scene.
    if (IsStray()) return;
    engine::DontDestroyOnLoad(gameObject());
}

void EntrySceneHandler::OnStart() {
    if (IsStray()) return;
    engine::Screen::SetTargetFrameRate(TargetFrameRate(engine::Screen::refreshRate()));
    engine::Screen::SetVSync(false);
    engine::Screen::SetNeverSleep(true);
    SDKInitializer::InitLaunchedEvent.Subscribe<&EntrySceneHandler::OnInitLaunched>(this);
}

void EntrySceneHandler::OnInitLaunched() { SceneLoader::LoadScene(FIRST_SCENE_INDEX, false); }

}  // namespace game
