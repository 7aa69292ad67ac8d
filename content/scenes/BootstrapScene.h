// Scene 0: the bootstrap. Until the publisher's start-up pipeline runs here, it hands over to the
// entry scene at once.
#pragma once

#include "engine/Component.h"
#include "engine/Scene.h"

namespace game {

inline constexpr int BOOTSTRAP_SCENE = 0;
inline constexpr int ENTRY_SCENE = 1;
inline constexpr int MENU_SCENE = 2;

// Loads the entry scene on its first run.
class BootstrapHandover : public engine::Behaviour {
public:
    void OnStart() override;
};

void BuildBootstrapScene(engine::Scene& scene);

}  // namespace game
