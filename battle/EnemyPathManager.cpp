// Enemy path, registry and target queries.
#include "battle/EnemyPathManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "foundation/QuillListExtensions.h"

namespace game {

namespace {
// Segments shorter than this count as zero length: the walk goes straight to their end point.
constexpr float MIN_SEGMENT_LENGTH = 1e-6f;

// Leaves out height and the square root, so callers compare it with squared ranges: (0, 5, 0) and
// (3, 0, 4) give 25.
float SqrGroundDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

// Turns the path points into lookup tables for PositionAt. Points (0, 0, 0), (3, 0, 0) and (3, 0,
// 4) give lengths 3 and 4, segment ends 3 and 7, and a total of 7. A missing point is skipped, so
// its neighbours are joined by one straight segment.
void EnemyPathManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    pathPoses.clear();
    pathLengths.clear();
    segmentEnds.clear();
    totalPathLength = 0;
    for (const engine::Ref<engine::Transform>& point : pathPoints) {
        if (const engine::Transform* t = point.Get()) pathPoses.push_back(t->position());
        else engine::Log::Error("EnemyPathManager | A path point is missing; it is left out");
    }
    for (size_t i = 0; i + 1 < pathPoses.size(); ++i) {
        const float length = glm::distance(pathPoses[i], pathPoses[i + 1]);
        pathLengths.push_back(length);
        totalPathLength += length;
        segmentEnds.push_back(totalPathLength);
    }
    if (!HasValidPath())
        engine::Log::Error("EnemyPathManager | The path needs at least two points, it has " +
                           std::to_string(pathPoses.size()) + "; no enemy will be spawned");
    // Filled to full size, not just reserved, because the queries write by index and take size()
    // as their capacity.
    locatorBuffer.assign(MAX_BUFFER_SIZE, nullptr);
    activeEnemies.clear();
    // A reservation, not a limit: the registry may grow past it, while the query buffer may not.
    activeEnemies.reserve(MAX_BUFFER_SIZE);
    vacated.clear();
    vacated.reserve(MAX_BUFFER_SIZE);
    enemyCount = 0;
}

void EnemyPathManager::OnStart() {
    if (IsStray()) return;
    if (WaveManager* waves = WaveManager::Instance())
        waves->EnemySpawnedEvent.Subscribe<&EnemyPathManager::OnEnemySpawned>(this);
    else
        engine::Log::Warning("EnemyPathManager | No WaveManager in the scene; no enemy will be registered");
}

glm::vec3 EnemyPathManager::GetPathStartPos() const {
    return pathPoses.empty() ? transform().position() : pathPoses.front();
}

// The index stored in the enemy counts only if the slot it names points back to that enemy. An
// index left over from a slot since vacated or given to another enemy therefore yields -1.
int EnemyPathManager::SlotOf(const EnemyPoolable& enemy) const {
    const int slot = enemy.pathSlot;
    if (slot < 0 || slot >= static_cast<int>(activeEnemies.size())) return -1;
    return activeEnemies[static_cast<size_t>(slot)].enemy == &enemy ? slot : -1;
}

const EnemyPathInfo* EnemyPathManager::FindPathInfo(const EnemyPoolable& enemy) const {
    const int slot = SlotOf(enemy);
    return slot < 0 ? nullptr : &activeEnemies[static_cast<size_t>(slot)].info;
}

// With segment ends 3 and 7, a distance of 5 finds segment 1, which starts at 3 and is 4 long, so
// t = 0.5 and the result is its midpoint. A distance of exactly 3 still belongs to segment 0, with
// t = 1. Negative distances clamp to the first point, and those past the end give the last.
glm::vec3 EnemyPathManager::PositionAt(float distance, const glm::vec3& fallback) const {
    if (pathPoses.empty()) return fallback;
    if (distance >= totalPathLength) return pathPoses.back();
    // The first segment whose end lies at or beyond the distance: the same one a walk adding up
    // the segment lengths in order would stop at.
    const auto end = std::lower_bound(segmentEnds.begin(), segmentEnds.end(), distance);
    if (end == segmentEnds.end()) return fallback;  // a NaN distance finds no segment
    const size_t i = static_cast<size_t>(end - segmentEnds.begin());
    const float length = pathLengths[i];
    if (length <= MIN_SEGMENT_LENGTH) return pathPoses[i + 1];
    const float start = i == 0 ? 0.0f : segmentEnds[i - 1];
    const float t = std::clamp((distance - start) / length, 0.0f, 1.0f);
    return pathPoses[i] + (pathPoses[i + 1] - pathPoses[i]) * t;
}

glm::vec3 EnemyPathManager::GetEnemyPos(const EnemyPoolable& enemy, float speedDelta, bool updateInfo) {
    const int slot = SlotOf(enemy);
    if (slot < 0) return enemy.transform().position();
    EnemyPathInfo& info = activeEnemies[static_cast<size_t>(slot)].info;
    // A NaN or infinite step, once recorded, would stay in the walked distance for good, so it
    // counts as no step.
    if (!std::isfinite(speedDelta)) speedDelta = 0;
    const float distance = info.totalTraveledDistance + speedDelta;
    const glm::vec3 position = PositionAt(distance, info.lastPos);
    if (updateInfo) {
        info.totalTraveledDistance = distance;
        info.lastPos = position;
    }
    return position;
}

bool EnemyPathManager::IsPathCompleted(const EnemyPoolable& enemy) const {
    const EnemyPathInfo* info = FindPathInfo(enemy);
    return info && info->totalTraveledDistance >= totalPathLength;
}

EnemyPoolable* EnemyPathManager::GetForemostEnemy() const {
    EnemyPoolable* best = nullptr;
    float bestDistance = 0;
    for (const RegistrySlot& slot : activeEnemies) {
        EnemyPoolable* enemy = slot.enemy;
        if (!enemy) continue;
        // The first enemy is taken whatever its distance; compared with the initial 0 alone,
        // enemies that have just spawned would never be chosen.
        if (!best || slot.info.totalTraveledDistance > bestDistance) {
            best = enemy;
            bestDistance = slot.info.totalTraveledDistance;
        }
    }
    return best;
}

EnemyPoolable* EnemyPathManager::GetHighestHpEnemy() const {
    EnemyPoolable* best = nullptr;
    float bestHealth = 0;
    for (const RegistrySlot& slot : activeEnemies) {
        const EnemyUnit* unit = slot.unit;
        // The unit pointer was stored at registration, so an enemy registered without a unit is
        // passed over here but not by the other queries.
        if (!unit) continue;
        EnemyPoolable* enemy = slot.enemy;
        if (!enemy) continue;
        if (!best || unit->currentHealth > bestHealth) {
            best = enemy;
            bestHealth = unit->currentHealth;
        }
    }
    return best;
}

EnemyPoolable* EnemyPathManager::GetRandomEnemy() const {
    if (enemyCount <= 0) return nullptr;
    // The k-th enemy in registry order, without building a list of them.
    int k = engine::Random::Range(0, enemyCount);
    for (const RegistrySlot& slot : activeEnemies) {
        EnemyPoolable* enemy = slot.enemy;
        if (!enemy) continue;
        // Only occupied slots count down: k = 2 passes two enemies and returns the third, however
        // many vacant slots lie between. This relies on enemyCount matching the number of occupied
        // slots.
        if (k-- == 0) return enemy;
    }
    return nullptr;
}

EnemyPoolable* EnemyPathManager::GetClosestEnemy(const glm::vec3& position, float range) const {
    // Serves as both range limit and best distance so far. A range of 5 starts it at 25, so an
    // enemy exactly 5 away is refused.
    float best = range < 0 ? std::numeric_limits<float>::max() : range * range;
    EnemyPoolable* closest = nullptr;
    for (const RegistrySlot& slot : activeEnemies) {
        const float d = SqrGroundDistance(position, slot.info.lastPos);
        if (!(d < best)) continue;
        // A vacant slot holds the default position (0, 0, 0) and can pass the distance test, so
        // the null check is still needed.
        EnemyPoolable* enemy = slot.enemy;
        if (!enemy) continue;
        best = d;
        closest = enemy;
    }
    return closest;
}

void EnemyPathManager::ReportFullBuffer() {
    if (reportedFullBuffer) return;
    reportedFullBuffer = true;
    engine::Log::Error("EnemyPathManager | More than " + std::to_string(MAX_BUFFER_SIZE) +
                       " enemies alive; queries return the first " + std::to_string(MAX_BUFFER_SIZE));
}

std::span<EnemyPoolable* const> EnemyPathManager::GetClosestEnemiesInRange(const glm::vec3& position, float range,
                                                                          bool sort) {
    const float sqrRange = range * range;
    const size_t capacity = locatorBuffer.size();
    size_t count = 0;
    for (const RegistrySlot& slot : activeEnemies) {
        if (!(SqrGroundDistance(position, slot.info.lastPos) < sqrRange)) continue;
        EnemyPoolable* enemy = slot.enemy;
        if (!enemy) continue;
        // Tested before writing, so exactly MAX_BUFFER_SIZE matches fit without a report; only one
        // more triggers it.
        if (count == capacity) {
            ReportFullBuffer();
            break;
        }
        locatorBuffer[count++] = enemy;
    }
    if (count == 0) return {};
    std::span<EnemyPoolable*> found(locatorBuffer.data(), count);
    // Sorts the shared buffer in place, after collecting. If the buffer filled up, these are the
    // first matches in slot order, not necessarily the nearest ones.
    if (sort) QuillArrayExtensions::SortByDistance(found, position);
    return found;
}

std::span<EnemyPoolable* const> EnemyPathManager::GetAllEnemies() {
    const size_t capacity = locatorBuffer.size();
    size_t count = 0;
    for (const RegistrySlot& slot : activeEnemies) {
        EnemyPoolable* enemy = slot.enemy;
        if (!enemy) continue;
        if (count == capacity) {
            ReportFullBuffer();
            break;
        }
        locatorBuffer[count++] = enemy;
    }
    return {locatorBuffer.data(), count};
}

void EnemyPathManager::OnEnemySpawned(EnemyPoolable* enemy) {
    if (!enemy) return;
    int slot = SlotOf(*enemy);
    if (slot < 0) {
        if (!vacated.empty()) {
            // Last vacated, first reused: after slots 1 and then 3 are vacated, the next enemy
            // gets 3 and the one after it 1.
            slot = vacated.back();
            vacated.pop_back();
        } else {
            slot = static_cast<int>(activeEnemies.size());
            activeEnemies.emplace_back();
        }
        activeEnemies[static_cast<size_t>(slot)].enemy = enemy;
        activeEnemies[static_cast<size_t>(slot)].unit = enemy->unit.Get();
        enemy->pathSlot = slot;
        ++enemyCount;
    } else if (EnemyUnit* unit = enemy->unit.Get()) {
        // An enemy registered again keeps its slot and count. Its earlier subscription is dropped
        // because the shared code below subscribes once more, and a death should be handled once.
        unit->DeathEvent.Unsubscribe<&EnemyPathManager::OnEnemyDeath>(this);
    }
    // Runs for new and repeated registrations alike, which is what puts a repeated one back at
    // distance 0.
    activeEnemies[static_cast<size_t>(slot)].info = EnemyPathInfo{0.0f, GetPathStartPos()};
    if (EnemyUnit* unit = enemy->unit.Get()) unit->DeathEvent.Subscribe<&EnemyPathManager::OnEnemyDeath>(this);
}

bool EnemyPathManager::RemoveEnemy(EnemyPoolable& enemy) {
    const int slot = SlotOf(enemy);
    if (slot < 0) return false;
    // The slot is emptied, not erased, since erasing would shift later entries and break the
    // pathSlot indices their enemies hold.
    activeEnemies[static_cast<size_t>(slot)] = RegistrySlot{};
    vacated.push_back(slot);
    enemy.pathSlot = -1;
    --enemyCount;
    return true;
}

void EnemyPathManager::OnEnemyDeath(EnemyUnit* unit) {
    if (!unit) return;
    unit->DeathEvent.Unsubscribe<&EnemyPathManager::OnEnemyDeath>(this);
    EnemyPoolable* enemy = unit->poolable.Get();
    // Only a removal can empty the registry; a death of an enemy never registered raises nothing.
    if (enemy && RemoveEnemy(*enemy) && enemyCount == 0) AllEnemiesClearedEvent.Raise();
}

void EnemyPathManager::ForgetEnemy(EnemyPoolable& enemy) {
    // Unsubscribes only if an entry was removed; an enemy that already died has left the registry
    // and dropped its subscription in OnEnemyDeath.
    if (RemoveEnemy(enemy))
        if (EnemyUnit* unit = enemy.unit.Get()) unit->DeathEvent.Unsubscribe<&EnemyPathManager::OnEnemyDeath>(this);
}

}  // namespace game
