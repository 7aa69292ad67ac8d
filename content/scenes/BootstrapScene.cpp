// The bootstrap scene.
#include "content/scenes/BootstrapScene.h"

#include "engine/GameObject.h"
#include "foundation/SceneLoader.h"

namespace game {

void BootstrapHandover::OnStart() { SceneLoader::LoadScene(ENTRY_SCENE, true); }

void BuildBootstrapScene(engine::Scene& scene) {
    scene.CreateObject("Bootstrap").AddComponent<BootstrapHandover>();
}

}  // namespace game
