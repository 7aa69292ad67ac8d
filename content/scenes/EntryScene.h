// Scene 1: the entry scene. Its objects survive every later scene change: the scene loader with
// its loading screen, the start-up handlers, the version handler, the ads layer and, in
// development builds, the log overlay. It hands over to the menu scene.
#pragma once

#include "engine/Scene.h"

namespace game {

class ContentDatabase;

void BuildEntryScene(engine::Scene& scene, const ContentDatabase& content);

}  // namespace game
