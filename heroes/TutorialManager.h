// Sends a player who has not finished the gameplay tutorial straight from the menu into it.
#pragma once

#include "engine/Component.h"
#include "engine/Wiring.h"

namespace game {

// In the menu scene, beside its LevelStatusManager.
class TutorialManager : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;

    // Only while the level counter is 0: a player who lost the tutorial's progress but kept his
    // levels is not sent into his current level for free on every visit to the menu. Only when
    // the menu was reached from the entry scene.
    void OnStart() override;
};

}  // namespace game
