// The entry scene's start-up: display settings, then the menu scene once start-up is announced.
#pragma once

#include "engine/Screen.h"
#include "foundation/MonoSingleton.h"

namespace game {

// Kept across scene loads. Lives in the entry scene next to SDKInitializer and SceneLoader.
class EntrySceneHandler : public MonoSingleton<EntrySceneHandler> {
public:
    static constexpr int FIRST_SCENE_INDEX = 2;  // the menu scene

    // The display's refresh rate rounded toward zero; 60 when the display reports no usable rate
    // (a zero denominator or a rate below 1 Hz, as headless backends do).
    static int TargetFrameRate(engine::RefreshRate rate);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OnInitLaunched();
};

}  // namespace game
