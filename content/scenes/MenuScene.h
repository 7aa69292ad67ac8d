// Scene 2: the menu. A strip of three screens (store, fight, heroes) under a bar of three tabs;
// the fight screen holds the level button, the energy with its regeneration and the currencies.
// A battle left unfinished is offered for resuming.
#pragma once

#include "engine/Scene.h"

namespace game {

class ContentDatabase;

void BuildMenuScene(engine::Scene& scene, const ContentDatabase& content);

}  // namespace game
