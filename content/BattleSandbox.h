// The battle sandbox scene: one level of the content played on the real battle code, with a
// placeholder turret in place of heroes.
#pragma once

#include "engine/Scene.h"

namespace game {

class ContentDatabase;

struct SandboxOptions {
    int levelIndex = 0;  // which of the content's levels is played (0 = the first) when started directly
    // Starts every wave by itself, a second after the previous one ends (headless runs, benchmarks).
    bool autoStartWaves = false;
    float autoStartDelay = 1.0f;
    // Started directly (no resume marker: not entered from the menu, no battle to resume), the
    // sandbox first clears the records an earlier run left, so the level starts at its first wave
    // with a full castle. Off: they are kept and the run continues where that one stopped. With a
    // marker the game's own rules apply: the current level is played, resumed where it was left.
    bool freshStart = true;
};

// Builds the objects of the scene named "battle-sandbox". `content` must be loaded without errors
// and outlive the scene: the scene refers to its records.
void BuildBattleSandbox(engine::Scene& scene, const ContentDatabase& content, const SandboxOptions& options);

}  // namespace game
