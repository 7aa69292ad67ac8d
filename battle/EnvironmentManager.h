// Switches on the scenery variant of the current level when the level was entered from the menu.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Wiring.h"

namespace game {

class EnvironmentManager : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredEach("environments", environments);
    }
    std::vector<engine::Ref<engine::GameObject>> environments;  // content: one per variant

    // Done at first run, not at creation: it reads the level manager, which must be created first.
    void OnStart() override;
};

}  // namespace game
