// The battle sandbox scene: one level of the content played on the real battle code, fought
// either by the content's heroes on the merge board or by a placeholder turret.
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
    // The hero board: battle grid, backpack and eraser, the roster offering heroes at the start,
    // the summon button and the special-attack bar. Off: the placeholder turret fights alone.
    bool heroBoard = false;
    // The turret also fights beside the heroes (it always does without the hero board).
    bool placeholderTurret = false;
    // The game's battle: the player's current level is played, and started without a resume
    // marker it is started as the level button would (a fresh marker). Off: levelIndex is played.
    bool playerLevel = false;
};

// Physics layers of the hero board.
inline constexpr int SANDBOX_HERO_LAYER = 2;  // "Ignore Raycast": a dragging ray passes through heroes
inline constexpr int SANDBOX_BATTLE_GRID_LAYER = 12;
inline constexpr int SANDBOX_BACKPACK_LAYER = 13;
inline constexpr int SANDBOX_ERASER_LAYER = 14;
inline constexpr int SANDBOX_LOCK_LAYER = 15;

// Builds the objects of the scene named "battle-sandbox". `content` must be loaded without errors
// and outlive the scene: the scene refers to its records.
void BuildBattleSandbox(engine::Scene& scene, const ContentDatabase& content, const SandboxOptions& options);

}  // namespace game
