// The battle's per-frame cost. BM_EnemyFrame: many live enemies walking the path in the physics
// step, the registry, health bars, animators and physics, plus the heroes' and projectiles' target
// queries. BM_FullBattleFrame: the battle sandbox built from the content, with 1000 enemies, 40
// heroes of every type shooting, a few hundred projectiles in flight and one special attack fired
// every second. Each iteration is one engine frame; allocs_per_frame should stay 0 once the pools
// are warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyTemplates.h"
#include "battle/EnemyUnit.h"
#include "battle/SpawnerSO.h"
#include "battle/WaveManager.h"
#include "bench/common/AllocCounter.h"
#include "bench/common/BenchDataDirectory.h"
#include "content/demo/BattleSandbox.h"
#include "content/kit/BattleEffects.h"
#include "content/database/ContentDatabase.h"
#include "engine/Engine.h"
#include "engine/render/ParticleEffect.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/PoolingManager.h"
#include "foundation/SaveUtility.h"
#include "foundation/StandardPoolable.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroMissile.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/TargetChaserBullet.h"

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

// ---- full battle frame ----

constexpr int BATTLE_ENEMIES = 1000;
constexpr float HUGE_HEALTH = 1e9f;  // nobody dies during the run
constexpr float BATTLE_ENEMY_SPACING = 1.5f;
// The enemies walk a spiral around the hero board, from the outer ring inwards, so every hero has
// targets at a distance its bullets cover within their lifetime, as on the real board.
constexpr float SPIRAL_OUTER_RADIUS = 60.0f;
constexpr float SPIRAL_INNER_RADIUS = 36.0f;
constexpr int SPIRAL_TURNS = 5;
constexpr int SPIRAL_POINTS_PER_TURN = 36;
constexpr glm::ivec2 BATTLE_GRID_SIZE{16, 7};
constexpr double SPECIAL_ATTACK_INTERVAL = 1.0;  // seconds of game time between special attacks
// Six rounds of every special attack kind before the pools are topped up, and three after, so
// every pooled copy and every hero's own effect has had its first use.
constexpr int WARM_UP_FRAMES = 60 * 54;
constexpr int MEASURED_FRAMES = 3000;
constexpr int PROJECTILE_SAMPLE_EVERY = 4;       // frames between counts of projectiles in flight

// A data directory of its own, so the battle's records neither read nor touch the player's.
using BenchDataDirectory = gk::bench::BenchDataDirectory;

// Sends an enemy that nears the end of the path back to its start, keeping the distance it walked
// beyond, so the spacing stays even and no enemy ever reaches the castle. Looks twice a second:
// an enemy walks far less than the margin meanwhile.
class EnemyRecycler : public engine::Behaviour {
public:
    static constexpr int EVERY_FRAMES = 30;
    static constexpr float END_MARGIN = 5.0f;
    std::vector<EnemyPoolable*> enemies;  // the wave's enemies; none dies during the run

    void OnUpdate() override {
        if (engine::Time::frameCount() % EVERY_FRAMES != 0) return;
        EnemyPathManager& path = *EnemyPathManager::Instance();
        const float end = path.totalPathLength - END_MARGIN;
        for (EnemyPoolable* enemy : enemies) {
            const EnemyPathInfo* info = path.FindPathInfo(*enemy);
            if (!info || info->totalTraveledDistance < end) continue;
            const float beyond = info->totalTraveledDistance - end;
            path.OnEnemySpawned(enemy);
            enemy->transform().SetPosition(path.GetEnemyPos(*enemy, beyond, true));
        }
    }
};

// Fires one special attack every SPECIAL_ATTACK_INTERVAL seconds of game time, one kind after the
// other and, within a kind, its heroes in turn. The charge is filled just before, as the tutorial
// does, so the cycle does not wait for cooldowns.
class SpecialAttackCycler : public engine::Behaviour {
public:
    std::vector<std::vector<engine::Ref<HeroSpecialAttack>>> byKind;  // non-empty lists only
    int fired = 0;
    uint64_t allocationsWhileFiring = 0;

    void OnUpdate() override {
        if (byKind.empty() || engine::Time::time() < nextFire) return;
        nextFire = engine::Time::time() + SPECIAL_ATTACK_INTERVAL;
        auto& heroes = byKind[nextKind];
        HeroSpecialAttack* special = heroes[nextHero[nextKind] % heroes.size()].Get();
        ++nextHero[nextKind];
        nextKind = (nextKind + 1) % byKind.size();
        if (!special) return;
        special->specialAttackTimestamp = engine::Time::time();
        const uint64_t before = gk::bench::AllocationCount();
        if (special->TryPerformSpecialAttack()) ++fired;
        allocationsWhileFiring += gk::bench::AllocationCount() - before;
    }

    void Reset() {
        fired = 0;
        allocationsWhileFiring = 0;
    }

private:
    double nextFire = 0;
    size_t nextKind = 0;
    std::array<size_t, 16> nextHero{};
};

// One hero of the board: its content type, footprint ({0, 0}: the type's own) and merge levels.
struct HeroPlacement {
    const char* name;
    int count;
    glm::ivec2 footprint;
    int mergeLevelOffset;  // merge level of the i-th copy: (i + offset) % (MAX_MERGE_LEVEL + 1)
};

// 40 heroes, the largest footprints first so the grid packs them. Every type of the content
// appears; the one-cell Archer also stands once as a 2 x 1 hero, the only way its special attack
// kind (the bouncing bullet) takes part, since heroes of one cell have none.
constexpr std::array<HeroPlacement, 11> BOARD{{
    {"FrostMage", 3, {0, 0}, 1},
    {"Druid", 3, {0, 0}, 2},
    {"Priest", 3, {0, 0}, 3},
    {"Slinger", 4, {0, 0}, 0},
    {"Bombardier", 4, {0, 0}, 1},
    {"Hunter", 4, {0, 0}, 2},
    {"Archer", 1, {2, 1}, 3},
    {"FireMage", 4, {0, 0}, 3},
    {"StormMage", 4, {0, 0}, 0},
    {"Archer", 5, {0, 0}, 1},
    {"Knight", 5, {0, 0}, 2},
}};

std::vector<glm::vec3> SpiralPath(const glm::vec3& centre) {
    std::vector<glm::vec3> points;
    const int count = SPIRAL_TURNS * SPIRAL_POINTS_PER_TURN;
    for (int i = 0; i <= count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float radius = SPIRAL_OUTER_RADIUS + (SPIRAL_INNER_RADIUS - SPIRAL_OUTER_RADIUS) * t;
        const float angle = glm::two_pi<float>() * static_cast<float>(SPIRAL_TURNS) * t;
        points.push_back(centre + glm::vec3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius));
    }
    return points;
}

struct ProjectileCensus {
    std::vector<engine::Ref<HeroBullet>> bullets;
    std::vector<engine::Ref<HeroMissile>> missiles;
    std::vector<engine::Ref<TargetChaserBullet>> chasers;

    // Every pooled projectile of the scene, idle ones included; taken once the pools are warm.
    void Collect(engine::Engine& engine) {
        std::vector<HeroBullet*> b;
        std::vector<HeroMissile*> m;
        std::vector<TargetChaserBullet*> c;
        engine.FindObjectsOfType(b, true);
        engine.FindObjectsOfType(m, true);
        engine.FindObjectsOfType(c, true);
        bullets.assign(b.begin(), b.end());
        missiles.assign(m.begin(), m.end());
        chasers.assign(c.begin(), c.end());
    }

    // Launched and not yet ended (hit, landed, given up or gone back to the pool).
    int InFlight() const {
        int n = 0;
        for (const auto& r : bullets)
            if (const HeroBullet* p = r.Get(); p && p->gameObject().activeInHierarchy() && !p->isMarkedToBeDestroyed) ++n;
        for (const auto& r : missiles)
            if (const HeroMissile* p = r.Get(); p && p->gameObject().activeInHierarchy() && !p->isMarkedToBeDestroyed) ++n;
        for (const auto& r : chasers)
            if (const TargetChaserBullet* p = r.Get(); p && p->gameObject().activeInHierarchy()) ++n;
        return n;
    }
};

// Makes each pool hold at least its number of copies, all taken out together and given back after
// one frame, so they have had their first run: a later peak of demand then neither creates
// objects nor queues first runs. The frame sees them idle (a bullet without a target ends at once, a number without a
// value hides at once).
void Prefill(engine::Harness& h, const std::vector<std::pair<const PoolRecipe*, int>>& wanted) {
    PoolingManager& pools = *PoolingManager::Instance();
    std::vector<engine::Ref<StandardPoolable>> taken;
    for (const auto& [recipe, copies] : wanted)
        for (int i = 0; i < copies; ++i) taken.emplace_back(pools.Request<StandardPoolable>(recipe));
    // Each copy's effects (a bullet's explosion) play once, so their particle storage is grown
    // before the measured frames, as a copy's first use in play would have grown it.
    std::vector<engine::ParticleEffect*> effects;
    for (const auto& copy : taken)
        if (StandardPoolable* p = copy.Get()) {
            effects.clear();
            p->gameObject().GetComponentsInChildren(effects, true);
            for (engine::ParticleEffect* effect : effects) effect->Play(true);
        }
    h.Step(1, FRAME);
    for (const auto& copy : taken)
        if (StandardPoolable* p = copy.Get(); p && p->gameObject().activeSelf()) p->Dispose();
}

template <class T>
T* FindInScene(engine::Engine& engine) {
    return engine.FindObjectOfType<T>(true);
}

void BM_FullBattleFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    BenchDataDirectory dataDirectory;
    ContentDatabase content;
    const LoadResult loaded = dataDirectory.ok() ? content.Load() : LoadResult{};
    if (!loaded.ok) {
        const std::string error = !dataDirectory.ok()    ? "no data directory"
                                  : loaded.errors.empty() ? "content did not load"
                                                          : "content: " + loaded.errors.front();
        state.SkipWithError(error.c_str());
        engine::Log::SetStderrEnabled(true);
        return;
    }

    // One wave of the content's enemy kinds, all at once, with health nothing can take.
    SpawnerSO spawner;
    spawner.name = "Bench";
    spawner.waves.resize(1);
    Wave& wave = spawner.waves[0];
    wave.spawnGap = 0.0f;
    const std::array<std::pair<const char*, int>, 4> mix{{{"Runner", 700}, {"Shieldbearer", 150}, {"Brute", 110}, {"Warlord", 40}}};
    for (const auto& [name, count] : mix)
        if (const EnemyKind* kind = content.FindEnemy(name)) wave.enemySpawns.push_back({&kind->recipe, count, HUGE_HEALTH});

    // Wider variants of content types (see BOARD), built by the content's own template code.
    std::vector<std::unique_ptr<HeroKind>> variants;
    int spawned = 0;

    // Declared after what its scene refers to, so the scene goes first.
    engine::Screen::SetSize(1080, 1920);
    engine::Harness h;
    GridController* battleGrid = nullptr;
    h.BuildScene(
        [&](engine::Scene& scene) {
            SandboxOptions options;
            options.heroBoard = true;
            BuildBattleSandbox(scene, content, options);
            engine::Engine& engine = h.engine();

            // The sandbox's board, grown to hold 40 heroes, and a path long enough for 1000 enemies.
            std::vector<GridController*> grids;
            engine.FindObjectsOfType(grids, true);
            for (GridController* grid : grids)
                if (grid->attackableGrid) battleGrid = grid;
            if (battleGrid) {
                battleGrid->gridSize = BATTLE_GRID_SIZE;
                battleGrid->lockedCellInfos.clear();  // the whole board is open
            }
            if (EnemyPathManager* path = FindInScene<EnemyPathManager>(engine)) {
                const glm::vec3 centre = battleGrid ? battleGrid->transform().position() +
                                                          glm::vec3(BATTLE_GRID_SIZE.x - 1, 0, -(BATTLE_GRID_SIZE.y - 1))
                                                    : glm::vec3(0.0f);
                path->pathPoints.clear();
                for (const glm::vec3& p : SpiralPath(centre)) {
                    engine::GameObject& point = scene.CreateObject("BenchPoint", &path->transform());
                    point.transform().SetPosition(p);
                    path->pathPoints.emplace_back(&point.transform());
                }
            }
            if (WaveManager* waves = FindInScene<WaveManager>(engine)) waves->spawnerSO = &spawner;
            scene.CreateObject("EnemyRecycler").AddComponent<EnemyRecycler>();
            scene.CreateObject("SpecialAttackCycler").AddComponent<SpecialAttackCycler>();
        },
        "battle-sandbox");
    h.Step(2, FRAME);

    BackpackManager* roster = BackpackManager::Instance();
    WaveManager* waves = WaveManager::Instance();
    EnemyPathManager* path = EnemyPathManager::Instance();
    if (!battleGrid || !roster || !waves || !path) {
        state.SkipWithError("the sandbox has no battle grid, roster, wave manager or path");
        engine::Log::SetStderrEnabled(true);
        return;
    }

    // The heroes, placed on the battle grid as a finished drag would, at their merge levels.
    std::vector<GridCell*> cells;
    int placed = 0;
    for (const HeroPlacement& entry : BOARD) {
        const HeroKind* kind = content.FindHero(entry.name);
        if (!kind) continue;
        if (entry.footprint.x > 0) {
            auto variant = std::make_unique<HeroKind>(*kind);
            variant->stat.heroGridSize = entry.footprint;
            BuildHeroTemplates(*variant);
            kind = variants.emplace_back(std::move(variant)).get();
        }
        for (int i = 0; i < entry.count; ++i) {
            engine::GameObject& object = engine::Instantiate(kind->heroTemplate, roster->heroHolder.Get());
            auto* hero = object.GetComponent<DraggableObject>();
            auto* merge = object.GetComponent<HeroMergeController>();
            if (!hero || !merge || !battleGrid->TryGetEmptyGridCells(hero->gridSize, cells)) {
                engine::Destroy(&object);
                continue;
            }
            merge->SetMergeLevel((i + entry.mergeLevelOffset) % (HeroMergeController::MAX_MERGE_LEVEL + 1), &kind->stat);
            hero->PlaceObject(cells);
            ++placed;
        }
    }

    // Every enemy of the wave spread along the path as it spawns.
    auto* recycler = FindInScene<EnemyRecycler>(h.engine());
    waves->EnemySpawnedEvent.Subscribe(
        [&](EnemyPoolable* enemy) {
            enemy->transform().SetPosition(path->GetEnemyPos(*enemy, static_cast<float>(spawned++) * BATTLE_ENEMY_SPACING, true));
            recycler->enemies.push_back(enemy);
        },
        nullptr);
    waves->StartWave();
    for (int frame = 0; frame < 2 * BATTLE_ENEMIES && path->GetEnemyCount() < BATTLE_ENEMIES; ++frame) h.Step(1, FRAME);

    // The special attacks, grouped by kind.
    auto* cycler = FindInScene<SpecialAttackCycler>(h.engine());
    std::vector<HeroAttackController*> attackers;
    h.engine().FindObjectsOfType(attackers, false);
    for (int kind = 0; kind <= static_cast<int>(SpecialAttackKind::TargetChaserSpawn); ++kind) {
        std::vector<engine::Ref<HeroSpecialAttack>> list;
        for (HeroAttackController* attacker : attackers) {
            HeroSpecialAttack* special = attacker->currentSpecialAttack.Get();
            const HeroKind* type = special && special->GetHeroStatSO() ? content.FindHero(special->GetHeroStatSO()->name) : nullptr;
            if (type && static_cast<int>(type->special) == kind) list.emplace_back(special);
        }
        if (!list.empty()) cycler->byKind.push_back(std::move(list));
    }

    h.Step(WARM_UP_FRAMES, FRAME);
    // Each hero's bullets can at most all be in the air, or waiting to go back, at once; every
    // enemy may show a damage number at once (a volley over the whole field) beside the hits.
    attackers.clear();
    h.engine().FindObjectsOfType(attackers, false);
    std::vector<std::pair<const PoolRecipe*, int>> wanted;
    const std::vector<HeroBullet*> anyBullet = [&] {
        std::vector<HeroBullet*> found;
        h.engine().FindObjectsOfType(found, true);
        return found;
    }();
    const float bulletSeconds = anyBullet.empty() ? 6.0f : anyBullet.front()->lifeTime + anyBullet.front()->desposeDelay;
    for (HeroAttackController* attacker : attackers) {
        const int copies = static_cast<int>(std::ceil(bulletSeconds / attacker->GetAttackCooldown())) + 2;
        const PoolRecipe* recipe = &attacker->statSO->bulletRecipe;
        auto it = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == recipe; });
        if (it == wanted.end()) wanted.emplace_back(recipe, copies);
        else it->second += copies;
    }
    wanted.emplace_back(&content.damageTextRecipe(), BATTLE_ENEMIES + BATTLE_ENEMIES / 2);
    // Hit sparks last a third of a second: a volley over the whole field may overlap the next one.
    wanted.emplace_back(&HitFXRecipe(), 3 * BATTLE_ENEMIES);
    Prefill(h, wanted);
    h.Step(WARM_UP_FRAMES / 2, FRAME);

    ProjectileCensus census;
    census.Collect(h.engine());
    cycler->Reset();

    int64_t projectileSum = 0;
    int samples = 0;
    int frame = 0;
    double worstFrame = 0;
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            h.Step(1, FRAME);
            worstFrame = std::max(worstFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (++frame % PROJECTILE_SAMPLE_EVERY == 0) {
                projectileSum += census.InFlight();
                ++samples;
            }
        }
    }
    state.counters["enemies"] = path->GetEnemyCount();
    state.counters["heroes"] = placed;
    state.counters["special_kinds"] = static_cast<double>(cycler->byKind.size());
    state.counters["projectiles"] = samples > 0 ? static_cast<double>(projectileSum) / samples : 0.0;
    state.counters["specials_fired"] = cycler->fired;
    // The allocations made inside the special attacks' firing, per attack fired (the engine's
    // tweens and routines they start), included in allocs_per_frame.
    state.counters["allocs_per_special"] =
        cycler->fired > 0 ? static_cast<double>(cycler->allocationsWhileFiring) / cycler->fired : 0.0;
    state.counters["wave_active"] = waves->IsWaveActive() ? 1 : 0;
    state.counters["error_logs"] = static_cast<double>(std::count_if(
        h.logs().begin(), h.logs().end(), [](const engine::LogLine& l) { return l.type == engine::LogType::Error; }));
    // The slowest frame: the one of a special attack over the whole field (a volley on every enemy).
    state.counters["worst_frame_ms"] = worstFrame * 1e3;
    engine::Log::SetStderrEnabled(true);
}
// A fixed run: building and warming a whole battle costs seconds, so it is done once.
BENCHMARK(BM_FullBattleFrame)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
