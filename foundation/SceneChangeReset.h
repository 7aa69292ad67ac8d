// Puts the game back to normal speed with audio running once a scene load replaces the old scene,
// so a scene left paused (a popup, the settings screen) never hands its pause to the next one.
#pragma once

#include "engine/Engine.h"

namespace game {

// An engine system of the current engine: the engine calls it between unloading the old scene and
// building the new one, so the new scene's own creation and first runs may pause again.
class SceneChangeReset : public engine::EngineSystem {
public:
    // After every other system: creating it from inside another system's phase leaves their order alone.
    int order() const override { return 1000; }

    // The next scene replacement resets the time scale and the audio pause.
    static void Arm();
    static void Disarm();
    static bool IsArmed();
    // Resets now if still armed (a load that unloaded no scene never reaches the hook).
    static void ApplyIfArmed();
    // Time scale 1, audio pause cleared.
    static void Apply();

    void OnSceneUnloaded(engine::Scene& scene) override;

private:
    static SceneChangeReset& Current();
    bool armed_ = false;
};

}  // namespace game
