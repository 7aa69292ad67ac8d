// The gameplay tutorial's settings from tutorial.json: its two heroes, prompts and timing. Its
// level and waves become the first entry of the content's levels.
#pragma once

#include <glm/glm.hpp>

#include "heroes/GameplayTutorialManager.h"

namespace game {

struct HeroKind;

struct TutorialSettings {
    const HeroKind* fireMageHero = nullptr;       // placed in the first wave
    const HeroKind* lightningMageHero = nullptr;  // larger than one cell: fires a special, then merges
    TutorialTexts texts;
    float specialAttackWaitSeconds = 4.0f;  // game time into the second wave before the charge is filled
    glm::vec3 gridPoint{0.0f};              // where the hand leads the first heroes, on the battle grid
};

}  // namespace game
