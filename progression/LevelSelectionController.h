// The menu's play button: pays the energy cost and loads the current level's battle scene.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/Button.h"
#include "progression/ResourceController.h"

namespace game {

class LevelSelectionController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    static constexpr const char* NO_ENERGY_MESSAGE = "You need energy!";
    static constexpr float NO_ENERGY_SECONDS = 3.0f;
    static constexpr int BANNER_HIDE_DELAY_FRAMES = 3;

    // Content settings.
    engine::Ref<engine::Button> playButton;
    int levelStartingCost = 0;  // energy per level start

    // Run-time.
    engine::Ref<ResourceController> energyResource;
    // Set once a level start has been paid for: the loading screen waits before the scene goes,
    // and further taps in that time must not pay again.
    bool levelStarting = false;

    void OnCreate() override;
    void OnStart() override;

    // Spends levelStartingCost and starts the current level (fresh resume record, scene load with
    // the loading screen). Not enough energy: the "You need energy!" toast, nothing spent. A level
    // that cannot be started (no levels, unknown scene) spends nothing either.
    void OnTapPlay();

private:
    engine::Routine HideBannerRoutine();
    ResourceController* Energy();
};

}  // namespace game
