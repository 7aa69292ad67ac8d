// The build list.
#include "content/scenes/GameScenes.h"

#include "content/demo/DemoScene.h"
#include "content/scenes/BattleScene.h"
#include "content/scenes/EntryScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/TutorialScene.h"
#include "engine/Engine.h"
#include "interface/ComfortSettings.h"

namespace game {

namespace {

// Ties every build index to a name and a builder, and serves registration and name lookup from
// that one array. The builders differ in their parameters, so each row wraps its own in a
// captureless lambda, which converts to the plain function pointer of the entry. An index is not a
// position in the array, since the numbers jump from 4 to 8.
constexpr GameSceneEntry GAME_SCENES[] = {
    {BOOTSTRAP_SCENE, "bootstrap",
     [](engine::Scene& s, const GameSceneSetup& setup) { BuildBootstrapScene(s, setup.content); }},
    {ENTRY_SCENE, "entry", [](engine::Scene& s, const GameSceneSetup& setup) { BuildEntryScene(s, setup.content); }},
    {MENU_SCENE, "menu", [](engine::Scene& s, const GameSceneSetup& setup) { BuildMenuScene(s, setup.content); }},
    {BATTLE_SCENE, BATTLE_SCENE_NAME,
     [](engine::Scene& s, const GameSceneSetup& setup) { BuildBattleScene(s, setup.content); }},
    {TUTORIAL_SCENE, TUTORIAL_SCENE_NAME,
     [](engine::Scene& s, const GameSceneSetup& setup) { BuildTutorialScene(s, setup.content); }},
    {BATTLE_SANDBOX_SCENE, BATTLE_SANDBOX_SCENE_NAME,
     [](engine::Scene& s, const GameSceneSetup& setup) { BuildBattleSandbox(s, setup.content, setup.sandbox); }},
    {DEMO_SCENE, DEMO_SCENE_NAME,
     [](engine::Scene& s, const GameSceneSetup& setup) { BuildDemoScene(s, DEMO_SCENE, setup.scriptedDemo); }},
};

}  // namespace

std::span<const GameSceneEntry> GameSceneTable() { return GAME_SCENES; }

void RegisterGameScenes(engine::Engine& engine, const ContentDatabase& content, const SandboxOptions& sandbox,
                        bool scriptedDemo) {
    // Each registered callback captures a copy of this. The copy owns its sandbox options, so the
    // caller may pass a temporary, but it still refers to the caller's `content`.
    const GameSceneSetup setup{content, sandbox, scriptedDemo};
    for (const GameSceneEntry& entry : GAME_SCENES)
        engine.RegisterScene(entry.buildIndex, entry.name,
                             [setup, build = entry.build](engine::Scene& scene) {
                                 // Before the scene's texts are first laid out, so a restart opens at the chosen size.
                                 ComfortSettings::ApplyTextScale();
                                 build(scene, setup);
                             });
}

// Compares the whole text and its case: "menu" gives 2, while "Menu" or "men" gives an empty
// result. The first match wins, so names in the table must be unique.
std::optional<int> FindSceneByName(std::string_view name) {
    for (const GameSceneEntry& entry : GAME_SCENES)
        if (name == entry.name) return entry.buildIndex;
    return std::nullopt;
}

// Returns owned copies, which the caller may keep or change without touching the table.
std::vector<std::string> GameSceneNames() {
    std::vector<std::string> names;
    for (const GameSceneEntry& entry : GAME_SCENES) names.emplace_back(entry.name);
    return names;
}

}  // namespace game
