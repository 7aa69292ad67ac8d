// The collision module: registered colliders on a uniform grid in the x–z plane, exact shape tests,
// ray casts, overlaps and trigger contacts after each physics step.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Physics.h"

namespace engine {

// Trigger rule: after every fixed step, a pair of enabled colliders that overlap, of which at least
// one is a trigger and at least one has a Rigidbody (not the same one), is a contact. A new contact
// calls OnTriggerEnter(other) once on every active and enabled component of each collider's object
// and, when the collider sits below its body's object, of the body's object too. A contact that
// persists is not reported again; one that ends and begins again is. A collider that is disabled
// and enabled again reports its existing overlaps again at the next step. Colliders disabled,
// destroyed or awaiting destruction are never reported. There is no exit report.
//
// The grid hashes x–z cells (y is ignored by the cells) into buckets. Each sync (every step and
// every query) refreshes the colliders whose transform version changed, in batches: their world
// shapes first (spheres without a virtual call, top-level transforms without building their
// matrix), then their cells; a collider that changed cells leaves and enters only the cells that
// differ. Colliders spanning very many cells are kept on a list every query
// checks. Steady state allocates nothing: every working vector keeps its capacity.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float DEFAULT_CELL_SIZE = 3.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep() override;
    void OnObjectDestroyed(GameObject& object) override;

    float cellSize() const { return cellSize_; }
    void SetCellSize(float size);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    int colliderCount() const { return liveCount_; }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, uint32_t layerMask,
                      QueryTriggerInteraction triggers);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                   Collider** buffer, int capacity, uint32_t layerMask, QueryTriggerInteraction triggers);

    // Finds the contacts of the current placement and reports the new ones (the fixed step does this).
    void UpdateContacts();

    // The world shape queries see for `collider` now (a sphere's axes read as the identity);
    // false when the collider is not registered (disabled, or on an inactive object).
    bool ShapeOf(const Collider& collider, ColliderShape& out);

private:
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkDirty(int32_t slot) {
        watch_[static_cast<size_t>(slot)].dirty = true;
        ++watchChanges_;
    }

    struct CellRange {
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const CellRange&) const = default;
        bool IsEmpty() const { return x0 > x1 || z0 > z1; }
        int64_t Count() const { return IsEmpty() ? 0 : int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1); }
    };
    // Per-slot arrays, indexed alike. A slot is freed when its collider is unregistered and reused.
    struct Watch {  // what every sync scans
        const Transform* transform = nullptr;  // null: free slot
        uint64_t version = 0;
        bool dirty = true;
    };
    struct Hot {  // what candidate searches read; spheres are tested from it alone
        glm::vec3 min{0.0f};
        uint32_t serial = 0;  // registration order
        glm::vec3 max{0.0f};
        uint32_t stamp = 0;   // the last search that visited it
        glm::vec3 center{0.0f};
        float radius = 0;     // spheres
    };
    enum State : uint8_t { LIVE = 1, TRIGGER = 2, PLACED = 4, LARGE = 8, SPHERE = 16 };
    struct Proxy {
        Collider* collider = nullptr;
        CellRange cells;  // where it is placed
        ColliderShape shape;
    };
    // A bucket keeps its first slots inline (one cache line in all) and chains the rest in chunks
    // from a shared pool, so a crowded cell costs no allocation once the pool has grown to the crowd.
    static constexpr uint32_t BUCKET_INLINE = 14;
    static constexpr uint32_t CHUNK_ITEMS = 7;
    struct Bucket {
        uint32_t count = 0;
        int32_t items[BUCKET_INLINE];
        int32_t chunk = -1;
    };
    struct Chunk {
        int32_t items[CHUNK_ITEMS];
        int32_t next = -1;
    };
    struct Pair {
        uint64_t key;  // lower serial in the high half
        int32_t a, b;  // slots, a with the lower serial
    };
    struct Enter {
        Ref<Collider> a, b;
        uint32_t serialA, serialB;
    };
    struct Found {
        uint32_t serial;
        Collider* collider;
    };

    bool HitsTriggers(QueryTriggerInteraction triggers) const {
        return triggers == QueryTriggerInteraction::Collide ||
               (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    }
    int32_t CellCoordinate(float v) const {
        // std::max(bound, c) keeps the bound for NaN; both compile to branch-free min/max.
        const float c = std::min(1e9f, std::max(-1e9f, v * inverseCellSize_));
        const int32_t i = static_cast<int32_t>(c);  // rounds towards zero: one down for negative fractions
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }
    CellRange CellsOf(const glm::vec3& min, const glm::vec3& max) const {
        return {CellCoordinate(min.x), CellCoordinate(min.z), CellCoordinate(max.x), CellCoordinate(max.z)};
    }
    uint32_t BucketOf(int32_t x, int32_t z) const;
    // Brings every changed collider's shape and cells up to date.
    void Sync();
    void RefreshShape(size_t slot);
    void RefreshCells(size_t slot);
    void Place(int32_t slot);
    // Re-buckets a placed, gridded collider from its cells to `to` (not too many cells).
    void Move(int32_t slot, const CellRange& to);
    void Unplace(int32_t slot);
    void Rehash(uint32_t bucketCount);
    void AddToBucket(Bucket& bucket, int32_t slot);
    void RemoveFromBucket(Bucket& bucket, int32_t slot);
    int32_t& ItemAt(Bucket& bucket, uint32_t k);
    template <class Fn>
    void ForEachInBucket(const Bucket& bucket, Fn&& fn) const;
    // Widens the bounds rays are clipped to; TightenBounds recomputes them (moves only widen them).
    void WidenBounds(const CellRange& cells, const Hot& h);
    void TightenBounds();
    uint32_t NextStamp();
    template <class Fn>
    void ForEachCandidate(const glm::vec3& min, const glm::vec3& max, Fn&& fn);
    int Overlap(const ColliderShape& query, Collider** buffer, int capacity, uint32_t layerMask,
                QueryTriggerInteraction triggers);
    bool OnMask(int32_t slot, uint32_t layerMask) const;
    bool Overlaps(size_t slot, const ColliderShape& query) const;
    bool Overlaps(size_t a, size_t b) const;
    void Deliver(GameObject& object, Collider& other, const Enter& enter);
    bool StillValid(const Enter& enter) const;

    float cellSize_ = DEFAULT_CELL_SIZE;
    float inverseCellSize_ = 1.0f / DEFAULT_CELL_SIZE;
    bool queriesHitTriggers_ = true;

    std::vector<Watch> watch_;
    std::vector<Hot> hot_;
    std::vector<uint8_t> state_;
    std::vector<Proxy> proxies_;
    std::vector<int32_t> freeSlots_;
    int liveCount_ = 0;
    // Sync skips its scan when no transform and no registration changed since the last one.
    uint64_t watchChanges_ = 1;
    uint64_t syncedWatchChanges_ = 0;
    uint64_t syncedTransformChanges_ = 0;
    uint32_t nextSerial_ = 1;

    // The grid.
    std::vector<Bucket> buckets_;
    std::vector<Chunk> chunks_;
    std::vector<int32_t> freeChunks_;
    uint32_t bucketMask_ = 0;
    size_t bucketEntries_ = 0;
    uint32_t stamp_ = 0;
    int stepsSinceTighten_ = 0;
    CellRange gridCells_;                      // union of the bucketed colliders' cells
    glm::vec3 gridMin_{0.0f}, gridMax_{0.0f};  // and of their bounds
    std::vector<int32_t> large_;               // too many cells: checked by every query

    // Contacts: sorted keys of the last step, this step's pairs, the new ones to report.
    std::vector<uint64_t> previousKeys_;
    std::vector<uint64_t> currentKeys_;
    std::vector<Pair> pairs_;
    std::vector<Enter> enters_;
    bool reporting_ = false;

    std::vector<Found> found_;
    std::vector<int32_t> changed_;  // the colliders a sync refreshes
};

}  // namespace engine
