// A headless battle scene for the wave, path and enemy tests: pools, a path, the wave manager and,
// on request, a castle and a gold counter; enemy templates of each kind built from their looks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyTemplates.h"
#include "battle/EnemyUnit.h"
#include "battle/PlayerCastle.h"
#include "battle/SpawnerSO.h"
#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/PoolingManager.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"

namespace gk::test {

// Puts a small battle scene together on a headless harness and hands tests raw pointers to its
// parts. The recipes point at templates held in the same object, and the enemy templates are made
// with a pointer to its death effect recipe, so a world has to stay where it was constructed: a
// copy's recipes would still refer to the first one. A test adjusts recipes and options, calls
// Build, and from then on may use Spawn, Kill and StepUntil, which rely on what Build sets up. The
// castle and gold pointers stay null unless the options ask for them.
struct EnemyTestWorld {
    static constexpr double FRAME = 1.0 / 60.0;

    engine::Harness h;
    engine::Template deathFXTemplate = game::MakeEnemyDeathFXTemplate();
    game::PoolRecipe deathFXRecipe{"DeathFX", 2, &deathFXTemplate};
    engine::Template baseTemplate = Make("Grunt", game::EnemyType::Base);
    engine::Template eliteTemplate = Make("Brute", game::EnemyType::Elite);
    engine::Template bossTemplate = Make("Warlord", game::EnemyType::Boss);
    game::PoolRecipe baseRecipe{"Grunt", 2, &baseTemplate};
    game::PoolRecipe eliteRecipe{"Brute", 2, &eliteTemplate};
    game::PoolRecipe bossRecipe{"Warlord", 2, &bossTemplate};
    game::SpawnerSO spawner;

    game::PoolingManager* pools = nullptr;
    game::EnemyPathManager* path = nullptr;
    game::WaveManager* waves = nullptr;
    game::PlayerCastle* castle = nullptr;
    game::ResourceController* gold = nullptr;

    struct Options {
        // The default path is a straight 100 units along +x, so an enemy at speed 2 is still far
        // from its end after a second.
        std::vector<glm::vec3> points{{0, 0, 0}, {100, 0, 0}};
        int castleHp = 0;  // 0: no castle
        bool goldCounter = false;
        std::function<void(engine::Scene&)> extra;  // more objects of the scene
    };

    engine::Template Make(const std::string& name, game::EnemyType type) {
        game::EnemyDefinition d;
        d.name = name;
        d.type = type;
        d.look = game::DefaultEnemyLook(type);
        // Tests count on these numbers: an ordinary enemy pays 5 gold, and the cooldown of 2 on
        // the next line spaces a boss's hits two seconds apart.
        d.dropAmount = type == game::EnemyType::Boss ? 50 : 5;
        d.attackCooldown = 2;
        d.deathFXRecipe = &deathFXRecipe;
        return game::MakeEnemyTemplate(d);
    }

    void Build(const Options& options) {
        h.BuildScene([&](engine::Scene& s) {
            pools = &s.CreateObject("Pools").AddComponent<game::PoolingManager>();
            // Of the recipes, just the death effect is listed with the manager here; an enemy
            // recipe reaches it through Request when a test spawns.
            pools->poolRecipes.push_back(&deathFXRecipe);
            auto& pathObject = s.CreateObject("Path");
            path = &pathObject.AddComponent<game::EnemyPathManager>();
            for (size_t i = 0; i < options.points.size(); ++i) {
                auto& point = engine::CreateGameObject("Point" + std::to_string(i), &pathObject.transform());
                point.transform().SetPosition(options.points[i]);
                path->pathPoints.emplace_back(&point.transform());
            }
            waves = &s.CreateObject("Waves").AddComponent<game::WaveManager>();
            waves->spawnerSO = &spawner;
            if (options.castleHp > 0) {
                castle = &s.CreateObject("Castle").AddComponent<game::PlayerCastle>();
                castle->maxHp = options.castleHp;
            }
            if (options.goldCounter) {
                auto& manager = s.CreateObject("Resources");
                manager.AddComponent<game::ResourceManager>();
                gold = &engine::CreateGameObject("Gold", &manager.transform()).AddComponent<game::ResourceController>();
                gold->resourceType = game::ResourceType::Gold;
            }
            // Runs last inside the same callback, so a test's own objects belong to the scene
            // before its first step.
            if (options.extra) options.extra(s);
        });
        h.Step(1, FRAME);  // first runs
    }

    // A wave of the given groups (recipe, count, health).
    static game::Wave MakeWave(std::vector<game::EnemySpawnInfo> groups, float gap = 1.0f) {
        game::Wave wave;
        wave.spawnGap = gap;
        wave.enemySpawns = std::move(groups);
        return wave;
    }

    // An enemy straight from its pool, registered on the path as a spawn would.
    game::EnemyPoolable* Spawn(const game::PoolRecipe& recipe, float health = 100, float distance = 0) {
        auto* enemy = pools->Request<game::EnemyPoolable>(&recipe, path->GetPathStartPos(), glm::quat(1, 0, 0, 0));
        enemy->unit->SetMaxHealth(health);
        path->OnEnemySpawned(enemy);
        // At distance 0 the enemy keeps the path's start position that was given to Request.
        if (distance != 0) {
            const glm::vec3 p = path->GetEnemyPos(*enemy, distance, true);
            enemy->transform().SetPosition(p);
        }
        return enemy;
    }

    // One point above the current health is lethal whatever the unit has left: at 100 it deals
    // 101.
    void Kill(game::EnemyPoolable* enemy) { enemy->unit->TakeDamage(enemy->unit->currentHealth + 1); }

    // Steps frames until `done` holds (or `maxSeconds` of game time pass); false on time-out.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 30, double frame = FRAME) {
        // The condition is tested before each step and once more after the loop, so one that
        // already holds costs no frame and one met by the last step still counts. The default
        // limits allow about 1800 frames.
        for (double t = 0; t < maxSeconds; t += frame) {
            if (done()) return true;
            h.Step(1, frame);
        }
        return done();
    }
};

}  // namespace gk::test
