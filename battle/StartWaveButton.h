// The start-wave button: shown between waves while the roster has a hero on the battle grid,
// hidden when tapped (which starts the next wave).
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"

namespace game {

class StartWaveButton : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("startButton", startButton);
    }
    engine::Ref<engine::Button> startButton;  // among the children, found when created

    // The number of heroes fighting on the battle grid (the roster's GetActiveHeroCount); unset,
    // the count reads 0 and the button stays hidden.
    std::function<int()> activeHeroCount;

    void OnCreate() override;
    // Checks once, then follows the roster's ActiveHeroCountUpdatedEvent.
    void OnStart() override;

    // Only between waves, and only while a wave is left: shows the button exactly when a hero
    // fights. During a wave the button is left as it is.
    void CheckActiveHeroCount();
    // The roster's ActiveHeroCountUpdatedEvent.
    void OnActiveHeroCountUpdated() { CheckActiveHeroCount(); }
    void OnTapStart();

private:
    void SetButtonShown(bool shown);
};

}  // namespace game
