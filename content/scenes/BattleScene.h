// The levels' battle scene: the player's current level on the hero board, entered from the menu
// or resumed.
#pragma once

#include "engine/Scene.h"

namespace game {

class ContentDatabase;

// `content` must be loaded without errors and outlive the scene: the scene refers to its records.
void BuildBattleScene(engine::Scene& scene, const ContentDatabase& content);

}  // namespace game
