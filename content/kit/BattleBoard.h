// The battle board shared by the levels' battle scene and the battle sandbox: camera, scenery,
// path, castle, managers, the hero board, the heads-up display, effects and popups.
#pragma once

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace game {

class BackpackManager;
class ContentDatabase;
class PoolingManager;
class StartWaveButton;

struct BattleOptions {
    int levelIndex = 0;  // which of the content's levels is played (0 = the first) when started directly
    // Starts every wave by itself, a second after the previous one ends (headless runs, benchmarks).
    bool autoStartWaves = false;
    float autoStartDelay = 1.0f;
    // Started directly (no resume marker: not entered from the menu, no battle to resume), the
    // battle first clears the records an earlier run left, so the level starts at its first wave
    // with a full castle. Off: they are kept and the run continues where that one stopped. With a
    // marker the game's own rules apply: the current level is played, resumed where it was left.
    bool freshStart = true;
    // The hero board: battle grid, backpack and eraser, the roster offering heroes at the start,
    // the summon button and the special-attack bar.
    bool heroBoard = false;
    // The game's battle: the player's current level is played, and started without a resume
    // marker it is started as the level button would (a fresh marker). Off: levelIndex is played.
    bool playerLevel = false;
    // The tutorial's board: no offer of random heroes and no summon button (its steps count every
    // hero), and the eraser out of the heroes' reach (an erased hero would leave a step unfinished).
    bool tutorialBoard = false;
};

// Physics layers of the hero board.
inline constexpr int BATTLE_HERO_LAYER = 2;  // "Ignore Raycast": a dragging ray passes through heroes
inline constexpr int BATTLE_GRID_LAYER = 12;
inline constexpr int BACKPACK_LAYER = 13;
inline constexpr int ERASER_LAYER = 14;
inline constexpr int LOCK_LAYER = 15;


// What a scene builder adds its own pieces to.
struct BattleBoard {
    StartWaveButton* startWaveButton = nullptr;
    BackpackManager* roster = nullptr;        // none without the hero board
    engine::Transform* safeArea = nullptr;    // of the heads-up display
    PoolingManager* pools = nullptr;
};

// Builds the battle of one level. `content` must be loaded without errors and outlive the scene:
// the scene refers to its records.
BattleBoard BuildBattleBoard(engine::Scene& scene, const ContentDatabase& content, const BattleOptions& options);

}  // namespace game
