// The battle sandbox scene: one level of the content played on the real battle code, fought
// either by the content's heroes on the merge board or by a placeholder turret.
#pragma once

#include "content/kit/BattleBoard.h"
#include "engine/Scene.h"

namespace game {

class ContentDatabase;

struct SandboxOptions : BattleOptions {
    // The turret also fights beside the heroes (it always does without the hero board).
    bool placeholderTurret = false;
};

// Builds the objects of the scene named "battle-sandbox". `content` must be loaded without errors
// and outlive the scene: the scene refers to its records.
void BuildBattleSandbox(engine::Scene& scene, const ContentDatabase& content, const SandboxOptions& options);

}  // namespace game
