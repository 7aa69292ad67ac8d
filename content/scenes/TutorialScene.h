// The tutorial's battle scene: a new player's first level on the hero board, with the steps that
// teach placing, special attacks and merging.
#pragma once

#include "engine/Scene.h"

namespace game {

class ContentDatabase;

// `content` must be loaded without errors and outlive the scene: the scene refers to its records.
void BuildTutorialScene(engine::Scene& scene, const ContentDatabase& content);

}  // namespace game
