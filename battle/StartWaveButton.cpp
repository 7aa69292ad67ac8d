// Start-wave button.
#include "battle/StartWaveButton.h"

#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "heroes/BackpackManager.h"

namespace game {

// Shows the start button when a wave can begin and starts that wave on a tap. Roster changes lead
// to CheckActiveHeroCount, which does nothing while a wave runs, so the hiding done on the tap is
// not undone by heroes moved during the wave.
void StartWaveButton::OnCreate() {
    startButton = gameObject().GetComponentInChildren<engine::Button>(true);
    if (engine::Button* button = startButton.Get()) button->onClick.Subscribe<&StartWaveButton::OnTapStart>(this);
    else engine::Log::Error("StartWaveButton | No button among the children of " + gameObject().name());
}

void StartWaveButton::OnStart() {
    CheckActiveHeroCount();
    if (BackpackManager* roster = BackpackManager::Instance())
        roster->ActiveHeroCountUpdatedEvent.Subscribe<&StartWaveButton::OnActiveHeroCountUpdated>(this);
}

void StartWaveButton::CheckActiveHeroCount() {
    WaveManager* waves = WaveManager::Instance();
    if (!waves || waves->IsWaveActive()) return;
    const int heroes = activeHeroCount ? activeHeroCount() : 0;
    // After the last wave no wave can start, whatever the roster does.
    SetButtonShown(heroes > 0 && waves->HasWaveLeft());
}

void StartWaveButton::OnTapStart() {
    // Hidden before StartWave, since once the wave is active CheckActiveHeroCount returns early
    // and would not hide it.
    SetButtonShown(false);
    if (WaveManager* waves = WaveManager::Instance()) waves->StartWave();
}

void StartWaveButton::SetButtonShown(bool shown) {
    if (engine::Button* button = startButton.Get()) button->gameObject().SetActive(shown);
}

}  // namespace game
