// The battle sandbox's level flow around the waves: it can start every wave by itself (headless
// runs and benchmarks), and it tells how the level ended.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class StartWaveButton;

class SandboxLevelFlow : public engine::Behaviour {
public:
    enum class Outcome { Playing, Won, Lost };

    bool autoStartWaves = false;
    // Seconds of game time from the level's start, or a wave's end, to the next automatic start.
    float autoStartDelay = 1.0f;
    // Pressed for an automatic start, so that the interface reacts as to a tap.
    engine::Ref<StartWaveButton> startWaveButton;

    Outcome outcome = Outcome::Playing;
    int wavesStarted = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    void OnWaveStarted();
    void OnLevelFinished();
    void OnHpUpdated(int hp);

    float waitTimer = 0;
};

}  // namespace game
