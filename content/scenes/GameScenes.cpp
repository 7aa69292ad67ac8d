// The build list.
#include "content/scenes/GameScenes.h"

#include "content/scenes/BattleScene.h"
#include "content/scenes/EntryScene.h"
#include "content/scenes/MenuScene.h"
#include "engine/Engine.h"

namespace game {

namespace {

struct SceneEntry {
    int buildIndex;
    const char* name;
};

constexpr SceneEntry SCENES[] = {
    {BOOTSTRAP_SCENE, "bootstrap"},
    {ENTRY_SCENE, "entry"},
    {MENU_SCENE, "menu"},
    {BATTLE_SCENE, BATTLE_SCENE_NAME},
    {BATTLE_SANDBOX_SCENE, BATTLE_SANDBOX_SCENE_NAME},
};

}  // namespace

SandboxOptions BattleSceneOptions() {
    SandboxOptions options;
    options.heroBoard = true;
    options.playerLevel = true;
    // Entered from the menu (or resumed), the level and its progress come from the saved records.
    options.freshStart = false;
    return options;
}

void RegisterGameScenes(engine::Engine& engine, const ContentDatabase& content, const SandboxOptions& sandbox) {
    engine.RegisterScene(BOOTSTRAP_SCENE, "bootstrap", [](engine::Scene& scene) { BuildBootstrapScene(scene); });
    engine.RegisterScene(ENTRY_SCENE, "entry", [&content](engine::Scene& scene) { BuildEntryScene(scene, content); });
    engine.RegisterScene(MENU_SCENE, "menu", [&content](engine::Scene& scene) { BuildMenuScene(scene, content); });
    engine.RegisterScene(BATTLE_SCENE, BATTLE_SCENE_NAME,
                         [&content](engine::Scene& scene) { BuildBattleScene(scene, content); });
    engine.RegisterScene(BATTLE_SANDBOX_SCENE, BATTLE_SANDBOX_SCENE_NAME,
                         [&content, sandbox](engine::Scene& scene) { BuildBattleSandbox(scene, content, sandbox); });
}

std::optional<int> FindSceneByName(std::string_view name) {
    for (const SceneEntry& entry : SCENES)
        if (name == entry.name) return entry.buildIndex;
    return std::nullopt;
}

std::vector<std::string> GameSceneNames() {
    std::vector<std::string> names;
    for (const SceneEntry& entry : SCENES) names.emplace_back(entry.name);
    return names;
}

}  // namespace game
