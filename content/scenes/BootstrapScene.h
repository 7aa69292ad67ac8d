// Scene 0: the bootstrap. It runs the publisher SDK's start-up pipeline behind a loading bar, with
// the SDK's adapters beside the initializer, then loads the entry scene.
#pragma once

#include "engine/Scene.h"

namespace game {

class ContentDatabase;

inline constexpr int BOOTSTRAP_SCENE = 0;
inline constexpr int ENTRY_SCENE = 1;
inline constexpr int MENU_SCENE = 2;

// `content` (its SDK configuration) must outlive the run.
void BuildBootstrapScene(engine::Scene& scene, const ContentDatabase& content);

}  // namespace game
