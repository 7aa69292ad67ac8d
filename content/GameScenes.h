// The game's build list: which scene builder answers to which build index and name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/BattleSandbox.h"

namespace engine {
class Engine;
}

namespace game {

class ContentDatabase;

// Index 0 is the bootstrap, 1 the entry and 2 the menu scene; battles start at 3.
inline constexpr int BATTLE_SANDBOX_SCENE = 3;
inline constexpr const char* BATTLE_SANDBOX_SCENE_NAME = "battle-sandbox";

// Registers every scene that exists so far. `content` (loaded without errors) must outlive the
// engine's scenes; `sandbox` configures the battle sandbox.
void RegisterGameScenes(engine::Engine& engine, const ContentDatabase& content, const SandboxOptions& sandbox = {});

// The build index of a registered scene name ("battle-sandbox" → 3); empty for an unknown name.
std::optional<int> FindSceneByName(std::string_view name);
// The names FindSceneByName knows, in build order (for the command line's help and errors).
std::vector<std::string> GameSceneNames();

}  // namespace game
