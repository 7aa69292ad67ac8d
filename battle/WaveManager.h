// Runs the level's waves: spawns each wave's enemies on the path one by one, ends the wave when the
// field is empty, finishes the level after the last one, and keeps the next wave's number for resuming.
#pragma once

#include <glm/glm.hpp>

#include "battle/SpawnerSO.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"
#include "foundation/SaveData.h"

namespace game {

class EnemyPoolable;

class WaveManager : public MonoSingleton<WaveManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("spawnerSO", spawnerSO);
    }
    static constexpr const char* SAVE_NAME = "CurrentWave";  // resume record

    struct Data : SaveData {
        int waveIndex = 0;  // the next wave to play: the number of finished waves
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, waveIndex)
    };

    // Content: the level's waves. Replaced at the first run by the current level's spawner when
    // the level was entered from the menu (a resume marker exists).
    const SpawnerSO* spawnerSO = nullptr;
    bool waveIsActive = false;
    Data data;

    // Events of the battle scene; listeners live in the same scene and may stay subscribed.
    // Raised after health and speed are set; the path manager registers the enemy.
    engine::Event<EnemyPoolable*> EnemySpawnedEvent;
    engine::Event<> WaveStartedEvent;
    // After every wave but the last (never together with LevelFinishedEvent).
    engine::Event<> WaveFinishedEvent;
    // After the last wave, instead of WaveFinishedEvent.
    engine::Event<> LevelFinishedEvent;

    void OnCreate() override;
    void OnStart() override;

    // Starts the next wave. Ignored while a wave is active, and (with a warning) when no wave is left.
    void StartWave();

    bool IsWaveActive() const { return waveIsActive; }
    int GetCurrentWaveIndex();
    int GetWaveCount() const;
    // Whether a wave can still be started (waveIndex below the wave count).
    bool HasWaveLeft();
    // goldReward of the wave just finished; 0 before any wave has finished.
    int GetLastWaveRewardAmount();

private:
    // Settles the spawner, creates the enemy pools and clamps the stored index; runs once, at the
    // first run or at the first call that needs it (first-run order between managers is undefined).
    void PrepareLevel();
    engine::Routine WaveRoutine(int waveIndex);
    void SpawnEnemy(const Wave& wave, const EnemySpawnInfo& group, const glm::vec3& position);
    void OnAllEnemiesCleared();
    // Ends the active wave: the index advances and is saved. Ignored without an active wave.
    void FinishWave();

    bool prepared = false;
    engine::RoutineHandle waveRoutine;
};

}  // namespace game
