// Sandbox level flow.
#include "content/demo/SandboxLevelFlow.h"

#include "battle/PlayerCastle.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace game {

void SandboxLevelFlow::OnStart() {
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&SandboxLevelFlow::OnWaveStarted>(this);
        waves->LevelFinishedEvent.Subscribe<&SandboxLevelFlow::OnLevelFinished>(this);
    } else {
        engine::Log::Error("SandboxLevelFlow | No WaveManager in the scene");
    }
    if (PlayerCastle* castle = PlayerCastle::Instance())
        castle->CurrentHpUpdatedEvent.Subscribe<&SandboxLevelFlow::OnHpUpdated>(this);
}

void SandboxLevelFlow::OnUpdate() {
    if (!autoStartWaves || outcome != Outcome::Playing) return;
    WaveManager* waves = WaveManager::Instance();
    if (!waves || waves->IsWaveActive() || !waves->HasWaveLeft()) return;
    waitTimer += engine::Time::deltaTime();
    if (waitTimer < autoStartDelay) return;
    if (StartWaveButton* button = startWaveButton.Get())
        button->OnTapStart();
    else
        waves->StartWave();
}

void SandboxLevelFlow::OnWaveStarted() {
    ++wavesStarted;
    waitTimer = 0;
}

// The end-of-level popups tell the player; the outcome is for headless runs and tests.
void SandboxLevelFlow::OnLevelFinished() {
    // A castle that fell with the last wave has lost already: the sandbox records the first fall.
    if (outcome != Outcome::Playing) return;
    outcome = Outcome::Won;
}

void SandboxLevelFlow::OnHpUpdated(int hp) {
    if (hp > 0 || outcome != Outcome::Playing) return;
    outcome = Outcome::Lost;
}

}  // namespace game
