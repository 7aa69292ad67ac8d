// Chosen battle speed.
#include "battle/GameSpeed.h"

#include "battle/WaveManager.h"
#include "engine/Preferences.h"
#include "engine/Time.h"

namespace game {

// Keeps the chosen speed in the preferences and turns it into a time scale; any stored value other
// than FAST reads back as NORMAL.
int GameSpeed::GetChosenSpeed() { return engine::Preferences::GetInt(SPEED_KEY, NORMAL) == FAST ? FAST : NORMAL; }

void GameSpeed::SetChosenSpeed(int speed) {
    // Stored even while frozen, so RunningScale() already gives the new speed when the pause ends.
    engine::Preferences::SetInt(SPEED_KEY, speed == FAST ? FAST : NORMAL);
    ApplyUnlessFrozen();
}

float GameSpeed::RunningScale() {
    const WaveManager* waves = WaveManager::Instance();
    return waves && waves->IsWaveActive() ? static_cast<float>(GetChosenSpeed()) : 1.0f;
}

void GameSpeed::ApplyUnlessFrozen() {
    if (engine::Time::timeScale() == 0) return;
    engine::Time::SetTimeScale(RunningScale());
}

}  // namespace game
