// The game's build list: which scene builder answers to which build index and name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/demo/BattleSandbox.h"
#include "content/scenes/BootstrapScene.h"

namespace engine {
class Engine;
}

namespace game {

class ContentDatabase;

// Index 0 is the bootstrap, 1 the entry and 2 the menu scene; the levels' battle scene is 3. The
// battle sandbox (a level against a placeholder turret, for development) sits apart at 8.
inline constexpr int BATTLE_SCENE = 3;
inline constexpr const char* BATTLE_SCENE_NAME = "battle";
inline constexpr int BATTLE_SANDBOX_SCENE = 8;
inline constexpr const char* BATTLE_SANDBOX_SCENE_NAME = "battle-sandbox";

// Registers every scene of the game. `content` (loaded without errors) must outlive the engine's
// scenes; `sandbox` configures the battle sandbox only.
void RegisterGameScenes(engine::Engine& engine, const ContentDatabase& content, const SandboxOptions& sandbox = {});

// The options of the levels' battle scene: the hero board and the end-of-level popups.
SandboxOptions BattleSceneOptions();

// The build index of a registered scene name ("menu" → 2); empty for an unknown name.
std::optional<int> FindSceneByName(std::string_view name);
// The names FindSceneByName knows, in build order (for the command line's help and errors).
std::vector<std::string> GameSceneNames();

}  // namespace game
