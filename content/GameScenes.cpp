// The build list.
#include "content/GameScenes.h"

#include "engine/Engine.h"

namespace game {

namespace {

struct SceneEntry {
    int buildIndex;
    const char* name;
};

// FindSceneByName and GameSceneNames read this table, but RegisterGameScenes does not loop over
// it. A new scene needs both a row here and its own registration.
constexpr SceneEntry SCENES[] = {
    {BATTLE_SANDBOX_SCENE, BATTLE_SANDBOX_SCENE_NAME},
};

}  // namespace

// The builder runs later, when the scene loads. `sandbox` is captured by copy because it may be a
// temporary from the default argument; `content` is captured by reference.
void RegisterGameScenes(engine::Engine& engine, const ContentDatabase& content, const SandboxOptions& sandbox) {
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
