// The castle at the end of the enemy path: its hit points (saved for resuming), hits from enemies,
// the revive, and the two end sequences of a level (win after the last wave, fail at 0 hit points).
#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/render/ParticleEffect.h"
#include "foundation/MonoSingleton.h"
#include "foundation/SaveData.h"

namespace game {

class PlayerCastle : public MonoSingleton<PlayerCastle> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("explosionFX", explosionFX);
    }
    static constexpr const char* SAVE_NAME = "PlayerHp";  // resume record

    struct Data : SaveData {
        int currentHp = 0;
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, currentHp)
    };

    int maxHp = 3;                                    // content: full hit points and the number of hearts; at least 1
    engine::Ref<engine::ParticleEffect> explosionFX;  // found among the castle's children
    Data data;
    // Whether the fail sequence holds a pause request on the TimerManager right now.
    bool holdsPause = false;

    // Raised with the new hit points on every change (hearts display). Listeners live in the
    // castle's scene and never unsubscribe.
    engine::Event<int> CurrentHpUpdatedEvent;
    // Raised after each hit that counted (screen flash).
    engine::Event<> DamagedEvent;

    // Where the level start and completion are reported to analytics: the game's analytics
    // component subscribes once (bound to itself, so it is pruned when it goes) and sends
    // LogLevelStarted / LogLevelCompleted. The start is raised only for a new level, not a resumed one.
    static inline engine::Event<> LevelStartReportEvent;
    static inline engine::Event<> LevelCompleteReportEvent;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    int GetCurrentHp() const { return data.currentHp; }
    bool IsAlive() const { return data.currentHp > 0; }
    bool IsFailSequenceRunning() const { return failRoutine.IsRunning(); }
    bool IsWinSequenceRunning() const { return winRoutine.IsRunning(); }

    // One hit (every enemy hit costs one heart); ignored once the castle has fallen. The lethal
    // hit starts the fail sequence before it returns.
    void TakeDamage();
    // Back to full hit points (the revive popup); also ends a fail sequence still in progress.
    void Revive();

private:
    void SetCurrentHealth(int value);
    void OnLevelFinished();
    void HoldPause(bool hold);
    engine::Routine FailSequence();
    engine::Routine WinSequence();

    engine::RoutineHandle failRoutine;
    engine::RoutineHandle winRoutine;
};

}  // namespace game
