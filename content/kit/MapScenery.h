// The scenery of a map: trees, pines, rocks and bushes standing beside the path.
#pragma once

#include "content/database/BattleSettings.h"
#include "engine/Scene.h"

namespace game {

// One object "Scenery" holding a model per piece of `map`'s scenery.
engine::GameObject& BuildMapScenery(engine::Scene& scene, const MapSettings& map);

}  // namespace game
