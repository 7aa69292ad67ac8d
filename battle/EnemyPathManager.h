// The enemy path (a polyline from the spawn point to the castle), the registry of living enemies
// with the distance each has walked, and the target queries of heroes, projectiles and specials.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EnemyPathInfo.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "foundation/MonoSingleton.h"

namespace game {

class EnemyPoolable;
class EnemyUnit;

class EnemyPathManager : public MonoSingleton<EnemyPathManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredEach("pathPoints", pathPoints, 2);
    }
    // The most enemies alive at once that the multi-enemy queries can return.
    static constexpr int MAX_BUFFER_SIZE = 1000;

    // Content: the path's corner points in walking order, at least two. Read once at creation;
    // moving them later changes nothing.
    std::vector<engine::Ref<engine::Transform>> pathPoints;
    std::vector<glm::vec3> pathPoses;
    std::vector<float> pathLengths;  // segment i runs from point i to point i + 1
    float totalPathLength = 0;

    // Raised when a death empties the registry (also mid-wave, between spawns: the wave manager
    // listens only after its last spawn). Listeners live in the battle scene.
    engine::Event<> AllEnemiesClearedEvent;

    void OnCreate() override;
    void OnStart() override;

    // False with fewer than two path points (logged at creation): no enemy can be spawned.
    bool HasValidPath() const { return pathPoses.size() >= 2; }
    glm::vec3 GetPathStartPos() const;

    // The position of `enemy` after walking `speedDelta` further than its recorded distance; with
    // `updateInfo` the new distance and position are recorded, otherwise it is a prediction. An
    // enemy that is not registered stays where it is.
    glm::vec3 GetEnemyPos(const EnemyPoolable& enemy, float speedDelta, bool updateInfo);
    // Recorded distance >= path length; false for an enemy that is not registered.
    bool IsPathCompleted(const EnemyPoolable& enemy) const;
    // The recorded state of a registered enemy, or null.
    const EnemyPathInfo* FindPathInfo(const EnemyPoolable& enemy) const;

    // Single-enemy queries scan the registry once in slot order; ties keep the enemy found first.
    // Each returns null on an empty registry.
    EnemyPoolable* GetForemostEnemy() const;
    EnemyPoolable* GetHighestHpEnemy() const;
    EnemyPoolable* GetRandomEnemy() const;
    // Nearest in the ground plane (x, z of the recorded position) and strictly within `range`; a
    // negative range means unlimited.
    EnemyPoolable* GetClosestEnemy(const glm::vec3& position, float range) const;

    // Multi-enemy queries return a view of the one shared result buffer: valid until the next
    // multi-enemy query, so use it at once. At most MAX_BUFFER_SIZE enemies are returned.
    // Within `range` in the ground plane (strictly); sorted by 3D distance when `sort`, in
    // registry order otherwise.
    std::span<EnemyPoolable* const> GetClosestEnemiesInRange(const glm::vec3& position, float range, bool sort);
    std::span<EnemyPoolable* const> GetAllEnemies();

    int GetEnemyCount() const { return enemyCount; }

    // Registers a spawned enemy at the path start and follows its death (WaveManager's
    // EnemySpawnedEvent). Registering an enemy that is already registered starts it over.
    void OnEnemySpawned(EnemyPoolable* enemy);
    void OnEnemyDeath(EnemyUnit* unit);
    // Drops a registered enemy whose object is being destroyed without dying (scene teardown):
    // no clear event, since nothing was won.
    void ForgetEnemy(EnemyPoolable& enemy);

private:
    // Plain pointers, because every query walks all slots every frame: an entry never outlives
    // its enemy, which leaves the registry when it dies or when its EnemyPoolable or EnemyUnit
    // is destroyed (ForgetEnemy).
    struct RegistrySlot {
        EnemyPoolable* enemy = nullptr;  // null: vacant
        EnemyUnit* unit = nullptr;       // the enemy's, kept here for the health query
        EnemyPathInfo info;
    };

    // The slot of a registered enemy, or -1.
    int SlotOf(const EnemyPoolable& enemy) const;
    // Vacates the slot; true when an entry was removed.
    bool RemoveEnemy(EnemyPoolable& enemy);
    glm::vec3 PositionAt(float distance, const glm::vec3& fallback) const;
    // Logs once that the buffer could not hold every enemy.
    void ReportFullBuffer();

    // Registry order is slot order: registering takes the most recently vacated slot, else a new
    // one at the end.
    std::vector<RegistrySlot> activeEnemies;
    std::vector<int32_t> vacated;
    int enemyCount = 0;
    // Start distance of each segment's end (running sum of pathLengths, as the walk adds them).
    std::vector<float> segmentEnds;
    // Sized once at creation and never reallocated: outer views may be live during death handlers.
    std::vector<EnemyPoolable*> locatorBuffer;
    bool reportedFullBuffer = false;
};

}  // namespace game
