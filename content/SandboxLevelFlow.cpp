// Sandbox level flow.
#include "content/SandboxLevelFlow.h"

#include "battle/PlayerCastle.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "interface/ToastMessagePopup.h"

namespace game {

namespace {
constexpr float MESSAGE_SECONDS = 2.5f;
}

// Wave events drive the win and castle hit points the loss. Without a castle the loss is never
// detected, and unlike a missing WaveManager that is not logged.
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

// The timer gathers time only while no wave runs and another is left. With a delay of 1 second at
// 60 frames per second, a wave starts about 60 frames after the last one ended.
void SandboxLevelFlow::OnUpdate() {
    if (!autoStartWaves || outcome != Outcome::Playing) return;
    WaveManager* waves = WaveManager::Instance();
    if (!waves || waves->IsWaveActive() || !waves->HasWaveLeft()) return;
    waitTimer += engine::Time::deltaTime();
    if (waitTimer < autoStartDelay) return;
    // The timer is not reset here but in OnWaveStarted, so a start that raises no event is tried
    // again on the next frame.
    if (StartWaveButton* button = startWaveButton.Get())
        button->OnTapStart();
    else
        waves->StartWave();
}

void SandboxLevelFlow::OnWaveStarted() {
    ++wavesStarted;
    waitTimer = 0;
}

void SandboxLevelFlow::OnLevelFinished() {
    // A castle that fell with the last wave has lost already (there is no revive here).
    if (outcome != Outcome::Playing) return;
    outcome = Outcome::Won;
    ToastMessagePopup::ShowMessageIfPresent("Level complete!", MESSAGE_SECONDS);
}

// The first outcome stands: once the level is won or lost, later hit point updates change nothing.
void SandboxLevelFlow::OnHpUpdated(int hp) {
    if (hp > 0 || outcome != Outcome::Playing) return;
    outcome = Outcome::Lost;
    ToastMessagePopup::ShowMessageIfPresent("The castle has fallen!", MESSAGE_SECONDS);
}

}  // namespace game
