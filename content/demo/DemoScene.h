// A small scene that shows the interface shell and the look of the world: a popup, a toast, the
// loading screen and a few lit models. Reached with `--scene demo`.
#pragma once

#include "engine/Scene.h"

namespace game {

inline constexpr const char* DEMO_SCENE_NAME = "demo";

// With `scripted`, the scene opens the popup, shows a toast and reloads itself behind the loading
// screen on its own (for screenshots and headless runs); otherwise its buttons do it.
void BuildDemoScene(engine::Scene& scene, int ownBuildIndex, bool scripted);

}  // namespace game
