// Counted pause.
#include "battle/TimerManager.h"

#include <algorithm>

#include "battle/GameSpeed.h"
#include "engine/Time.h"
#include "foundation/GlobalPause.h"
#include "foundation/SaveUtility.h"
#include "progression/MissionSO.h"

namespace game {

// Freezes game time and audio while timerBlockers is above 0, and separately adds up play time,
// giving the mission one step per 60 seconds and carrying the remainder between battles.
void TimerManager::OnCreate() {
    MonoSingleton::OnCreate();
    engine::Time::SetTimeScale(1);
    GlobalPause::SetAudioPaused(false);
    if (IsStray() || !playTimeMissionSO) return;
    const int stored = SaveUtility::GlobalIntegers().Get(PLAY_TIME_SAVE_NAME, 0);
    // A stored 42500 becomes 42.5 seconds. The upper bound keeps the start value below 60, so a
    // bad record cannot complete a minute by itself.
    playTimeTimer = static_cast<float>(std::clamp(stored, 0, 59999)) / 1000.0f;
}

void TimerManager::OnDestroy() {
    if (IsStray() || !playTimeMissionSO) return;
    SaveUtility::GlobalIntegers().Set(PLAY_TIME_SAVE_NAME, static_cast<int>(playTimeTimer * 1000.0f));
}

void TimerManager::OnUpdate() {
    playTimeTimer += engine::Time::deltaTime();
    if (playTimeTimer >= 60) {
        playTimeTimer = 0;  // the surplus is dropped
        if (playTimeMissionSO) playTimeMissionSO->AddProgress(1);
    }
}

void TimerManager::Pause() {
    if (timerBlockers == 0) {
        engine::Time::SetTimeScale(0);
        GlobalPause::SetAudioPaused(true);
    }
    ++timerBlockers;
}

void TimerManager::Resume() {
    const int before = timerBlockers;
    timerBlockers = std::max(timerBlockers - 1, 0);
    // With two requests held, the first Resume leaves one and time stays stopped; the second
    // restores it. A surplus call at 0 also lands here and sets the running speed again.
    if (before <= 1) {
        engine::Time::SetTimeScale(GameSpeed::RunningScale());
        GlobalPause::SetAudioPaused(false);
    }
}

void TimerManager::HoldPause(bool& holdsPause, bool hold) {
    if (hold == holdsPause) return;
    TimerManager* timer = Instance();
    if (!timer) {
        holdsPause = false;  // outside a battle there is nothing to pause
        return;
    }
    if (hold) timer->Pause();
    else timer->Resume();
    holdsPause = hold;
}

}  // namespace game
