// Waves and enemy spawning.
#include "battle/WaveManager.h"

#include <algorithm>
#include <string>

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/GameSpeed.h"
#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "foundation/PoolingManager.h"

namespace game {

namespace {
// Runs a level's waves one at a time: StartWave launches WaveRoutine, which spawns the enemies
// with gaps and then leaves the end to the clearing of the field, and FinishWave advances and
// saves the index and raises the wave or level event. PrepareLevel picks the waves, creates the
// pools and corrects the stored index; the index queries and StartWave call it first. Between
// waves the index names the next wave, during a wave the running one.
const glm::quat NO_ROTATION(1.0f, 0.0f, 0.0f, 0.0f);
}

void WaveManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    if (!ResumeDataManager::TryLoad(SAVE_NAME, data)) data = Data{};
}

void WaveManager::OnStart() {
    if (IsStray()) return;
    PrepareLevel();
}

// Does its work once, on whichever call comes first: other components may ask for the wave index
// in their own OnStart before this one's has run.
void WaveManager::PrepareLevel() {
    if (prepared) return;
    prepared = true;

    ResumeDataManager::Data marker;
    if (ResumeDataManager::TryGetResumeData(marker)) {
        const LevelStatusManager* levels = LevelStatusManager::Instance();
        const LevelInfo* level = levels ? levels->GetCurrentLevelInfo() : nullptr;
        if (level) spawnerSO = level->spawner;
        else engine::Log::Error("WaveManager | No current level to take the waves from; the scene's waves stay");
    }
    if (!spawnerSO) {
        engine::Log::Error("WaveManager | No spawner: the level has no waves");
    } else if (PoolingManager* pools = PoolingManager::Instance()) {
        // Every enemy pool of the level exists, with its starting copies, before the first wave.
        for (const Wave& wave : spawnerSO->waves)
            for (const EnemySpawnInfo& group : wave.enemySpawns)
                if (group.enemyRecipe && !pools->HasPool(*group.enemyRecipe))
                    pools->CreatePool(*group.enemyRecipe, nullptr);
    } else {
        engine::Log::Error("WaveManager | No PoolingManager in the scene; enemies cannot be spawned");
    }

    // The last wave saves an index equal to the wave count; resuming from there (the castle fell
    // during the last wave) replays the last wave, so the level can still be won.
    const int count = GetWaveCount();
    // With 5 waves a stored 5 becomes 4. With no waves the upper bound is max(-1, 0) = 0, which
    // keeps the range valid for std::clamp.
    const int clamped = std::clamp(data.waveIndex, 0, std::max(count - 1, 0));
    if (clamped != data.waveIndex) {
        engine::Log::Warning("WaveManager | Stored wave " + std::to_string(data.waveIndex) + " is outside 0.." +
                             std::to_string(std::max(count - 1, 0)) + "; using " + std::to_string(clamped));
        data.waveIndex = clamped;
    }
}

int WaveManager::GetWaveCount() const { return spawnerSO ? static_cast<int>(spawnerSO->waves.size()) : 0; }

int WaveManager::GetCurrentWaveIndex() {
    PrepareLevel();
    return data.waveIndex;
}

bool WaveManager::HasWaveLeft() {
    PrepareLevel();
    return data.waveIndex >= 0 && data.waveIndex < GetWaveCount();
}

int WaveManager::GetLastWaveRewardAmount() {
    PrepareLevel();
    // The index has already moved past the finished wave, so index 1 gives the reward of wave 0;
    // at index 0 no wave is finished and the result is 0.
    const int finished = data.waveIndex - 1;
    if (finished < 0 || finished >= GetWaveCount()) return 0;
    return spawnerSO->waves[static_cast<size_t>(finished)].goldReward;
}

void WaveManager::StartWave() {
    PrepareLevel();
    if (waveIsActive) return;
    if (!HasWaveLeft()) {
        engine::Log::Warning("WaveManager | StartWave with no wave left (wave " + std::to_string(data.waveIndex) +
                             " of " + std::to_string(GetWaveCount()) + "); ignored");
        return;
    }
    waveIsActive = true;
    GameSpeed::ApplyUnlessFrozen();  // the chosen speed holds while the wave runs
    waveRoutine = StartRoutine(WaveRoutine(data.waveIndex));
    WaveStartedEvent.Raise();
}

engine::Routine WaveManager::WaveRoutine(int waveIndex) {
    // A copy: the routine spans many frames, and content records are not pinned meanwhile.
    const Wave wave = spawnerSO->waves[static_cast<size_t>(waveIndex)];
    EnemyPathManager* path = EnemyPathManager::Instance();
    const bool canSpawn = path && path->HasValidPath();
    if (!canSpawn)
        engine::Log::Error("WaveManager | No usable enemy path; wave " + std::to_string(waveIndex + 1) +
                           " spawns nothing");
    const glm::vec3 spawnPosition = canSpawn ? path->GetPathStartPos() : glm::vec3(0.0f);

    for (const EnemySpawnInfo& group : wave.enemySpawns) {
        if (!canSpawn || group.count <= 0) continue;
        if (!group.enemyRecipe) {
            engine::Log::Error("WaveManager | A group of wave " + std::to_string(waveIndex + 1) +
                               " has no enemy recipe; skipped");
            continue;
        }
        for (int i = 0; i < group.count; ++i) {
            // The gap comes before each enemy, the first included: a gap of 1 and a count of 3
            // spawn at about 1, 2 and 3 seconds.
            co_await engine::WaitSeconds(wave.spawnGap);
            SpawnEnemy(wave, group, spawnPosition);
        }
    }

    // Looked up again, because the path manager may have gone during the waits.
    path = EnemyPathManager::Instance();
    if (path && path->GetEnemyCount() > 0) {
        // Subscribed only after the last spawn; earlier, killing the first enemy before the second
        // appears would clear the field and end the wave too soon.
        path->AllEnemiesClearedEvent.Subscribe<&WaveManager::OnAllEnemiesCleared>(this);
        co_return;
    }
    // Nothing alive after the last spawn (no spawns at all, or every spawn failed): no death will
    // ever end the wave, so it ends by itself, a frame after WaveStartedEvent.
    co_await engine::NextFrame{};
    FinishWave();
}

void WaveManager::SpawnEnemy(const Wave& wave, const EnemySpawnInfo& group, const glm::vec3& position) {
    PoolingManager* pools = PoolingManager::Instance();
    EnemyPoolable* enemy = pools ? pools->Request<EnemyPoolable>(group.enemyRecipe, position, NO_ROTATION) : nullptr;
    EnemyUnit* unit = enemy ? enemy->unit.Get() : nullptr;
    EnemyMovementController* movement = enemy ? enemy->movement.Get() : nullptr;
    if (!unit || !movement) {
        engine::Log::Error("WaveManager | Could not spawn an enemy of '" + group.enemyRecipe->name + "'");
        if (enemy) enemy->Dispose();
        return;
    }
    float health = group.health;
    // An enemy without health would never be alive nor die, and the wave would never end.
    if (!(health > 0)) {
        // The negated test also catches NaN, which a test for health <= 0 would let through.
        engine::Log::Error("WaveManager | Enemy health " + std::to_string(health) + " of '" + group.enemyRecipe->name +
                           "' is not positive; using 1");
        health = 1;
    }
    unit->SetMaxHealth(health);
    // With a speed of 2 and a multiplier of 1.5, a Base enemy moves at 2 and another type at 3.
    const float multiplier = unit->type == EnemyType::Base ? 1.0f : wave.eliteEnemySpeedMultiplier;
    movement->SetSpeed(wave.enemySpeed * multiplier);
    EnemySpawnedEvent.Raise(enemy);
}

void WaveManager::OnAllEnemiesCleared() {
    // Dropped after each wave; a subscription left over would let the next wave finish while it is
    // still spawning.
    if (EnemyPathManager* path = EnemyPathManager::Instance())
        path->AllEnemiesClearedEvent.Unsubscribe<&WaveManager::OnAllEnemiesCleared>(this);
    FinishWave();
}

void WaveManager::FinishWave() {
    if (!waveIsActive) return;
    ++data.waveIndex;
    waveIsActive = false;
    GameSpeed::ApplyUnlessFrozen();  // between waves the game runs at normal speed
    ResumeDataManager::Save(SAVE_NAME, data);
    if (data.waveIndex < GetWaveCount()) WaveFinishedEvent.Raise();
    else LevelFinishedEvent.Raise();
}

}  // namespace game
