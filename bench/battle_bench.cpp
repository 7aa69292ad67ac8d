// The battle's per-frame cost with many live enemies: walking the path in the physics step, the
// registry, health bars, animators and physics, plus the heroes' and projectiles' target queries.
// Each iteration is one engine frame; allocs_per_frame should stay 0 once the pools are warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyTemplates.h"
#include "battle/EnemyUnit.h"
#include "battle/SpawnerSO.h"
#include "battle/WaveManager.h"
#include "bench/common/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/PoolingManager.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int QUERIES_PER_FRAME = 40;
constexpr float ENEMY_SPACING = 1.5f;  // along the path, so they do not all share grid cells

// The queries the heroes, projectiles and special attacks of a battle make every frame, one of
// each kind in turn.
class TargetQuerier : public engine::Behaviour {
public:
    uintptr_t checksum = 0;
    void OnUpdate() override {
        EnemyPathManager& path = *EnemyPathManager::Instance();
        for (int q = 0; q < QUERIES_PER_FRAME; ++q) {
            const EnemyPoolable* found = nullptr;
            size_t many = 0;
            switch (q % 6) {
                case 0: found = path.GetForemostEnemy(); break;
                case 1: found = path.GetHighestHpEnemy(); break;
                case 2: found = path.GetRandomEnemy(); break;
                case 3: found = path.GetClosestEnemy(AimPoint(q), 6.0f); break;
                case 4: many = path.GetClosestEnemiesInRange(AimPoint(q), 4.0f, true).size(); break;
                default: many = path.GetAllEnemies().size(); break;
            }
            checksum += reinterpret_cast<uintptr_t>(found) + many;
        }
    }
    // Points spread over the first stretch of the path, where the enemies walk.
    glm::vec3 AimPoint(int q) const { return {static_cast<float>(q % 10) * 30.0f, 0.0f, 0.0f}; }
};

void BM_EnemyFrame(benchmark::State& state) {
    const int enemyCount = static_cast<int>(state.range(0));
    engine::Log::SetStderrEnabled(false);
    engine::Harness h;

    EnemyDefinition definition;
    definition.name = "Grunt";
    definition.look = DefaultEnemyLook(EnemyType::Base);
    engine::Template enemyTemplate = MakeEnemyTemplate(definition);
    PoolRecipe recipe{"Grunt", enemyCount + 2, &enemyTemplate};
    SpawnerSO spawner;
    spawner.waves.resize(1);
    spawner.waves[0].enemySpawns.push_back({&recipe, enemyCount, 100});

    EnemyPathManager* path = nullptr;
    h.BuildScene([&](engine::Scene& s) {
        s.CreateObject("Pools").AddComponent<PoolingManager>();
        auto& pathObject = s.CreateObject("Path");
        path = &pathObject.AddComponent<EnemyPathManager>();
        // A long zigzag (about 9000 units), so nobody reaches the castle during the run.
        for (int i = 0; i < 30; ++i) {
            auto& point = engine::CreateGameObject("Point", &pathObject.transform());
            point.transform().SetPosition({static_cast<float>(i) * 300.0f, 0.0f, (i % 2) * 40.0f});
            path->pathPoints.emplace_back(&point.transform());
        }
        s.CreateObject("Waves").AddComponent<WaveManager>().spawnerSO = &spawner;
        s.CreateObject("Heroes").AddComponent<TargetQuerier>();
    });
    h.Step(1, FRAME);  // first runs: the wave manager creates the warm pool

    PoolingManager& pools = *PoolingManager::Instance();
    for (int i = 0; i < enemyCount; ++i) {
        auto* enemy = pools.Request<EnemyPoolable>(&recipe, path->GetPathStartPos(), glm::quat(1, 0, 0, 0));
        enemy->unit->SetMaxHealth(50.0f + static_cast<float>(i % 17));
        enemy->movement->SetSpeed(2.0f + static_cast<float>(i % 5) * 0.1f);
        path->OnEnemySpawned(enemy);
        enemy->transform().SetPosition(path->GetEnemyPos(*enemy, static_cast<float>(i) * ENEMY_SPACING, true));
    }
    h.Step(120, FRAME);  // grow-ins done, first runs and one-off growth out of the way

    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) h.Step(1, FRAME);
    }
    state.counters["enemies"] = path->GetEnemyCount();
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_EnemyFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
