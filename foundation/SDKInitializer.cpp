// Start-up announcement of the entry scene.
#include "foundation/SDKInitializer.h"

namespace game {

// Keeps its object across scene loads and raises the launch event one frame after OnStart; an
// instance that IsStray reports skips both, so it announces nothing.
bool SDKInitializer::SDKsInitialized() { return Instance() != nullptr; }

void SDKInitializer::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    engine::DontDestroyOnLoad(gameObject());
}

void SDKInitializer::OnStart() {
    if (IsStray()) return;
    StartRoutine(LaunchRoutine());
}

engine::Routine SDKInitializer::LaunchRoutine() {
    co_await engine::NextFrame{};
    InitLaunchedEvent.Raise();
}

}  // namespace game
