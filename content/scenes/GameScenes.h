// The game's build list: one table of build index, name and builder that the engine's registration,
// the command line (--scene, --list-scenes) and FindSceneByName all read.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/demo/BattleSandbox.h"
#include "content/scenes/BootstrapScene.h"

namespace engine {
class Engine;
class Scene;
}

namespace game {

class ContentDatabase;

// Index 0 is the bootstrap, 1 the entry and 2 the menu scene; the levels' battle scene is 3, the
// tutorial's battle 4. The battle sandbox (a level against a placeholder turret, for development)
// sits apart at 8, the demo scene at 9.
inline constexpr int BATTLE_SCENE = 3;
inline constexpr const char* BATTLE_SCENE_NAME = "battle";
// A new player's first battle, which teaches the game (the content's first level).
inline constexpr int TUTORIAL_SCENE = 4;
inline constexpr const char* TUTORIAL_SCENE_NAME = "tutorial";
inline constexpr int BATTLE_SANDBOX_SCENE = 8;
inline constexpr const char* BATTLE_SANDBOX_SCENE_NAME = "battle-sandbox";
inline constexpr int DEMO_SCENE = 9;

// What the scene builders may read besides the scene: the loaded content and the run's choices.
struct GameSceneSetup {
    const ContentDatabase& content;
    SandboxOptions sandbox;     // the battle sandbox only
    bool scriptedDemo = false;  // the demo scene plays its tour on its own
};

struct GameSceneEntry {
    int buildIndex;
    const char* name;
    void (*build)(engine::Scene& scene, const GameSceneSetup& setup);
};

// Every scene of the game, in build order.
std::span<const GameSceneEntry> GameSceneTable();

// Registers every scene of the table. `content` (loaded without errors) must outlive the engine's
// scenes; `sandbox` configures the battle sandbox only, `scriptedDemo` the demo scene.
void RegisterGameScenes(engine::Engine& engine, const ContentDatabase& content, const SandboxOptions& sandbox = {},
                        bool scriptedDemo = false);

// The build index of a scene name ("menu" → 2); empty for an unknown name.
std::optional<int> FindSceneByName(std::string_view name);
// The names FindSceneByName knows, in build order (for the command line's help and errors).
std::vector<std::string> GameSceneNames();

}  // namespace game
