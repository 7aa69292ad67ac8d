// Announces, one frame after the entry scene started, that start-up may proceed.
#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

namespace game {

// Kept across scene loads. Lives in the entry scene.
class SDKInitializer : public MonoSingleton<SDKInitializer> {
public:
    // Raised once per run, one frame after the first run, so every component of the entry scene has
    // subscribed in its own first run. Subscribers: EntrySceneHandler (loads the menu) and the
    // game's analytics layer. Static so that subscribers need not find this component first;
    // Object subscribers are dropped when they are destroyed.
    static inline engine::Event<> InitLaunchedEvent;

    // True while an SDKInitializer exists.
    static bool SDKsInitialized();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine LaunchRoutine();
};

}  // namespace game
