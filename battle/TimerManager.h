// The counted pause of game time and audio, and the play-time mission counter.
#pragma once

#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"

namespace game {

class MissionSO;

class TimerManager : public MonoSingleton<TimerManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Optional("playTimeMissionSO", playTimeMissionSO);
    }
    // Where the seconds played towards the next minute wait between battles (milliseconds).
    static constexpr const char* PLAY_TIME_SAVE_NAME = "PlayTimeTowardsMinute";

    MissionSO* playTimeMissionSO = nullptr;  // content: the mission counting minutes played
    int timerBlockers = 0;
    float playTimeTimer = 0;

    // A scene always starts unpaused, whatever the previous scene left behind. The minute under
    // way in the previous battle goes on here: levels shorter than a minute still add up.
    void OnCreate() override;
    void OnUpdate() override;
    // Keeps the unfinished minute for the next battle.
    void OnDestroy() override;

    // The first outstanding request stops game time and audio. Callers pair each Pause with one
    // Resume and must track whether they hold a pause: a surplus Resume releases another holder's.
    void Pause();
    // The last withdrawn request restores the speed of normal play (GameSpeed::RunningScale: the
    // chosen speed during a wave); a surplus one keeps the count at 0.
    void Resume();

    // Takes (hold) or gives back one pause request for a holder that keeps the flag `holdsPause`:
    // Pause or Resume is called only when the flag changes, so a repeated release never gives back
    // a pause someone else holds. Without a TimerManager in the scene nothing is held.
    static void HoldPause(bool& holdsPause, bool hold);
};

}  // namespace game
