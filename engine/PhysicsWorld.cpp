// The collision module: grid upkeep, exact shape tests, queries and trigger contacts.
#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Colliders covering more cells than this are checked by every query instead of being gridded.
constexpr int64_t LARGE_CELLS = 64;
// Has to be a power of two, because the bucket mask is the count minus one. Growth multiplies the
// count by 4, which keeps it so: 1024, then 4096.
constexpr uint32_t INITIAL_BUCKETS = 1024;
// Physics steps between exact recomputations of the bounds rays are clipped to.
constexpr int TIGHTEN_STEPS = 50;
// Queries covering more cells than this test every collider instead.
constexpr int64_t QUERY_CELLS_MAX = 4096;
// Added to absolute cosines, which lie in 0..1 whatever the size of the boxes, so one absolute
// value suits small and large shapes alike.
constexpr float PARALLEL_EPSILON = 1e-6f;

// The comparisons are inclusive, so bounds that merely touch overlap, in line with the shape
// tests. The single & evaluates all six compares on purpose; && would bring the branches back.
bool BoundsOverlap(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    // One branch instead of six: the outcome is unpredictable, the compares are cheap.
    return (aMin.x <= bMax.x) & (bMin.x <= aMax.x) & (aMin.y <= bMax.y) & (bMin.y <= aMax.y) & (aMin.z <= bMax.z) &
           (bMin.z <= aMax.z);
}

// Compares squared lengths, which saves the square root. Touching counts: radii 1 and 2 with
// centres 3 apart give 9 <= 9.
bool SphereSphere(const glm::vec3& a, float ra, const glm::vec3& b, float rb) {
    const glm::vec3 d = b - a;
    const float r = ra + rb;
    return glm::dot(d, d) <= r * r;
}

// Relies on the box axes being perpendicular unit vectors, since the transpose then undoes the
// rotation. With half extents of 1, a centre at local (3, 0, 0) clamps to (1, 0, 0), so a radius
// of 2 just touches.
bool SphereBox(const glm::vec3& center, float radius, const ColliderShape& box) {
    // Closest point of the box to the sphere's centre, in the box's frame.
    const glm::vec3 local = glm::transpose(box.axes) * (center - box.center);
    // A centre inside the box is left as it is by the clamp, so the distance becomes 0 and the
    // shapes overlap even for a radius of 0.
    const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec3 d = local - closest;
    return glm::dot(d, d) <= radius * radius;
}

// Separating axis test of two oriented boxes: the 3 + 3 face axes and 9 edge cross products.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    // r[i][j] is the cosine between axis i of a and axis j of b, so it expresses b's axes in a's
    // frame. absR serves the projected extents, which must add up whatever the signs.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // The epsilon keeps near-parallel edge axes (cross product ~0) from separating falsely.
            absR[i][j] = std::abs(r[i][j]) + PARALLEL_EPSILON;
        }
    // The offset between the centres, rewritten in a's frame so that the tests below need just t,
    // r and the half extents.
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;
    // Face axes of a: a reaches ea[i] along its own axis, b reaches the sum of its three projected
    // half extents. For aligned unit cubes with half extents 0.5 and centres 2 apart, 2 > 0.5 +
    // 0.5 (plus the tiny epsilon share) separates them at once.
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    // The same for the face axes of b. The offset is held in a's frame, so column j of r projects
    // it onto b's axis.
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    // The axis is a's edge i crossed with b's edge j, and i1, i2, j1, j2 name the other two axes
    // of each box. The cross product is not normalised, which is harmless: the offset and both
    // reaches carry the same scale factor.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    // For two boxes these 15 axes suffice: if none of them shows a gap, the boxes touch or
    // overlap.
    return true;
}

// Sphere-box pairs are passed on with the sphere first, whichever side it came from, so the result
// does not depend on argument order.
bool ShapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    using Kind = ColliderShape::Kind;
    if (a.kind == Kind::Sphere)
        return b.kind == Kind::Sphere ? SphereSphere(a.center, a.radius, b.center, b.radius)
                                      : SphereBox(a.center, a.radius, b);
    return b.kind == Kind::Sphere ? SphereBox(b.center, b.radius, a) : BoxBox(a, b);
}

// Ray tests against a unit direction: the entry distance and normal. A ray starting inside
// the shape does not hit it.
bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius, float& t,
               glm::vec3& normal) {
    // From (-5, 0, 0) along +x towards a unit sphere at the origin, closest is 5 and the miss
    // distance 0, so t is 5 - 1 = 4 and the normal is (-1, 0, 0).
    const glm::vec3 m = origin - center;
    const float r2 = radius * radius;
    // Strictly less, so an origin exactly on the surface goes on to the tests below: it hits at
    // distance 0 when heading inwards and misses when heading away.
    if (glm::dot(m, m) < r2) return false;
    const float closest = -glm::dot(m, dir);  // distance along the ray to the point nearest the centre
    if (closest < 0) return false;
    // The miss distance from its own vector, not as a difference of large squares (long rays).
    const glm::vec3 miss = m + dir * closest;
    const float d2 = glm::dot(miss, miss);
    if (d2 > r2) return false;
    // For an origin on the surface, rounding can push the difference slightly below zero; the
    // clamp keeps the distance from being negative.
    t = std::max(0.0f, closest - std::sqrt(r2 - d2));
    const glm::vec3 n = origin + dir * t - center;
    const float len = glm::length(n);
    // The length is 0 when a sphere of zero radius is hit at its centre. Facing back along the ray
    // avoids a division by zero and still gives a unit normal.
    normal = len > 0 ? n / len : -dir;
    return true;
}

// Slab test in the box's frame: the ray is inside the box while it is between both faces on all
// three axes, so it enters at the largest entry distance and leaves at the smallest exit distance.
// From local (-5, 0, 0) along +x with half extents 1, the x slab gives 4 and 6, so the hit is at 4
// on the -x face.
bool RayBox(const glm::vec3& origin, const glm::vec3& dir, const ColliderShape& box, float& t, glm::vec3& normal) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 o = toLocal * (origin - box.center);
    const glm::vec3 d = toLocal * dir;
    const glm::vec3& h = box.halfExtents;
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;  // starts inside
    float enter = 0, exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a component this small would give useless distances. A ray parallel to a
        // slab either misses the box because it runs outside it, or is not limited by this axis.
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The first slab may be entered at distance 0 (an origin on the surface).
        if (t1 > enter || (enterAxis < 0 && t1 >= enter)) {
            enter = t1;
            enterAxis = i;
        }
        exit = std::min(exit, t2);
        // The ray has left one slab before entering another. This also drops a box behind the
        // origin, whose exit distance is negative while enter starts at 0.
        if (enter > exit) return false;
    }
    if (enterAxis < 0) return false;  // on the surface, leaving
    t = enter;
    // The normal faces against the travel direction: moving towards +axis the ray comes in through
    // the negative face, and the other way round.
    normal = box.axes[enterAxis] * (d[enterAxis] > 0 ? -1.0f : 1.0f);
    return true;
}

}  // namespace

// Rehash has to run here, since it creates the buckets and the mask that placing a collider
// depends on. With no slots yet, it places nothing.
PhysicsWorld::PhysicsWorld() {
    watch_.reserve(256);
    hot_.reserve(256);
    state_.reserve(256);
    proxies_.reserve(256);
    pairs_.reserve(256);
    currentKeys_.reserve(256);
    previousKeys_.reserve(256);
    enters_.reserve(64);
    found_.reserve(256);
    changed_.reserve(256);
    Rehash(INITIAL_BUCKETS);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving the world (engine teardown order) must not call back into it.
    for (Proxy& p : proxies_)
        if (p.collider) {
            p.collider->world_ = nullptr;
            p.collider->slot_ = -1;
        }
}

void PhysicsWorld::SetCellSize(float size) {
    assert(size > 0 && "cell size must be positive");
    // Written as a negation so that NaN is refused as well. The grid then stays as it was.
    if (!(size > 0)) return;
    // Stored cell ranges lose their meaning with the new size, so the colliders leave their
    // buckets by the old ranges first. With PLACED cleared, the next refresh places them from
    // scratch.
    for (size_t i = 0; i < state_.size(); ++i)
        if (state_[i] & PLACED) Unplace(static_cast<int32_t>(i));
    cellSize_ = size;
    inverseCellSize_ = 1.0f / size;
    gridCells_ = CellRange{};
    // No transform has moved, so the dirty flags are what makes Sync recompute each collider, and
    // the counter below is what gets Sync past its early return.
    for (Watch& w : watch_) w.dirty = true;
    ++watchChanges_;
}

// ---- registration ----

void PhysicsWorld::Register(Collider& collider) {
    // Registering twice is harmless: the collider keeps its slot and serial.
    if (collider.world_ == this) return;
    assert(!collider.world_ && "a collider registered with another engine's physics world");
    int32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        // The proxy, hot, state and watch arrays are indexed by the same slot number, so they must
        // grow together.
        slot = static_cast<int32_t>(proxies_.size());
        proxies_.emplace_back();
        hot_.emplace_back();
        state_.push_back(0);
        watch_.emplace_back();
    }
    const size_t i = static_cast<size_t>(slot);
    proxies_[i].collider = &collider;
    hot_[i] = Hot{};
    // The serial marks this one registration, while slots are reused. Query results are sorted by
    // it and contacts are keyed by it, so a collider that is registered again counts as a new one.
    // Zero is skipped when the counter wraps.
    hot_[i].serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    // Placed by its first refresh, at the next sync; the kind never changes.
    state_[i] = collider.kind() == ColliderShape::Kind::Sphere ? LIVE | SPHERE : LIVE;
    // Starts out dirty, so the first Sync computes the shape even if the transform's version
    // happens to equal the stored 0.
    watch_[i] = Watch{&collider.transform(), 0, true};
    ++watchChanges_;
    collider.world_ = this;
    collider.slot_ = slot;
    collider.serial_ = hot_[i].serial;
    ++liveCount_;
}

void PhysicsWorld::Unregister(Collider& collider) {
    // A collider that is not in this world is ignored, so the disable hook and the object's
    // destruction may both call this.
    if (collider.world_ != this) return;
    const size_t slot = static_cast<size_t>(collider.slot_);
    // Must come before the state is cleared, because Unplace reads the LARGE flag to know whether
    // the slot sits in the large list or in buckets.
    if (state_[slot] & PLACED) Unplace(collider.slot_);
    proxies_[slot].collider = nullptr;
    state_[slot] = 0;
    // A null transform makes Sync pass over the free slot, as the zero state does for the scans
    // that look for LIVE or PLACED.
    watch_[slot].transform = nullptr;
    ++watchChanges_;
    freeSlots_.push_back(collider.slot_);
    collider.world_ = nullptr;
    collider.slot_ = -1;
    --liveCount_;
}

void PhysicsWorld::OnObjectDestroyed(GameObject& object) {
    // Disabling already unregistered them; this covers colliders that skipped their disable hook.
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) Unregister(*collider);
}

// ---- grid ----

uint32_t PhysicsWorld::BucketOf(int32_t x, int32_t z) const {
    // The casts make negative cells wrap in a defined way, and the shifts carry high bits down
    // into the low ones kept by the mask. Different cells can share a bucket, so a bucket's
    // content is just a list of candidates that still needs a bounds test.
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u + static_cast<uint32_t>(z) * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h & bucketMask_;
}

void PhysicsWorld::Place(int32_t slot) {
    const size_t i = static_cast<size_t>(slot);
    Proxy& p = proxies_[i];
    const Hot& h = hot_[i];
    // Stored because Unplace and Move must later find exactly the buckets filled here, even after
    // the bounds have changed.
    p.cells = CellsOf(h.min, h.max);
    // A large collider goes on a list that queries check in full, so it takes no bucket entries
    // and does not widen the grid bounds.
    if (p.cells.Count() > LARGE_CELLS) {
        state_[i] |= PLACED | LARGE;
        large_.push_back(slot);
        return;
    }
    state_[i] = static_cast<uint8_t>((state_[i] | PLACED) & ~LARGE);
    for (int32_t z = p.cells.z0; z <= p.cells.z1; ++z)
        for (int32_t x = p.cells.x0; x <= p.cells.x1; ++x) AddToBucket(buckets_[BucketOf(x, z)], slot);
    bucketEntries_ += static_cast<size_t>(p.cells.Count());
    WidenBounds(p.cells, h);
    // Keeps the average at two entries per bucket or fewer: with 1024 buckets, entry 2049 triggers
    // growth to 4096. This stays the last step, since Rehash places this collider again along with
    // the others.
    if (bucketEntries_ > buckets_.size() * 2) Rehash(static_cast<uint32_t>(buckets_.size() * 4));
}

void PhysicsWorld::Unplace(int32_t slot) {
    const size_t i = static_cast<size_t>(slot);
    const Proxy& p = proxies_[i];
    // Read before the next line clears the flag. The grid bounds are not shrunk on removal; they
    // may stay too wide, which costs time but loses no hits, until TightenBounds runs.
    const bool large = state_[i] & LARGE;
    state_[i] &= static_cast<uint8_t>(~(PLACED | LARGE));
    if (large) {
        auto it = std::find(large_.begin(), large_.end(), slot);
        assert(it != large_.end());
        *it = large_.back();
        large_.pop_back();
        return;
    }
    for (int32_t z = p.cells.z0; z <= p.cells.z1; ++z)
        for (int32_t x = p.cells.x0; x <= p.cells.x1; ++x) RemoveFromBucket(buckets_[BucketOf(x, z)], slot);
    bucketEntries_ -= static_cast<size_t>(p.cells.Count());
}

// Items fill the inline array first and then a chain of chunks, so index BUCKET_INLINE +
// CHUNK_ITEMS is item 0 of the second chunk. The index must lie within the bucket's count. Adding
// a chunk can move the pool and invalidate the returned reference.
int32_t& PhysicsWorld::ItemAt(Bucket& bucket, uint32_t k) {
    if (k < BUCKET_INLINE) return bucket.items[k];
    k -= BUCKET_INLINE;
    int32_t c = bucket.chunk;
    for (; k >= CHUNK_ITEMS; k -= CHUNK_ITEMS) c = chunks_[static_cast<size_t>(c)].next;
    return chunks_[static_cast<size_t>(c)].items[k];
}

void PhysicsWorld::AddToBucket(Bucket& bucket, int32_t slot) {
    const uint32_t k = bucket.count++;
    // True exactly when the new item is the first of a chunk, that is, when the inline part and
    // all linked chunks are full.
    if (k >= BUCKET_INLINE && (k - BUCKET_INLINE) % CHUNK_ITEMS == 0) {
        // The chain is full: link one more chunk at its end.
        int32_t fresh;
        if (!freeChunks_.empty()) {
            fresh = freeChunks_.back();
            freeChunks_.pop_back();
        } else {
            fresh = static_cast<int32_t>(chunks_.size());
            chunks_.emplace_back();
        }
        // A recycled chunk may still hold its old link, which would tie this bucket to a foreign
        // chain.
        chunks_[static_cast<size_t>(fresh)].next = -1;
        // Taken after the pool may have grown, because the pointer walks through the pool itself
        // and growth would leave it dangling.
        int32_t* link = &bucket.chunk;
        while (*link >= 0) link = &chunks_[static_cast<size_t>(*link)].next;
        *link = fresh;
    }
    ItemAt(bucket, k) = slot;
}

void PhysicsWorld::RemoveFromBucket(Bucket& bucket, int32_t slot) {
    // Order within a bucket does not matter (results are ordered by registration): the last item
    // fills the gap.
    uint32_t k = 0;
    while (k < bucket.count && ItemAt(bucket, k) != slot) ++k;
    // One entry goes per call. A collider whose cells share a bucket is in it once per cell, and
    // callers remove it once per cell, so the counts match.
    assert(k < bucket.count && "a placed collider is missing from its bucket");
    const uint32_t last = --bucket.count;
    // The last item is copied before its chunk can be released below. If the item removed is
    // itself the last, this copies it onto itself.
    ItemAt(bucket, k) = ItemAt(bucket, last);
    if (last >= BUCKET_INLINE && (last - BUCKET_INLINE) % CHUNK_ITEMS == 0) {
        // The last chunk is empty now: unlink it and give it back to the pool.
        int32_t* link = &bucket.chunk;
        while (chunks_[static_cast<size_t>(*link)].next >= 0) link = &chunks_[static_cast<size_t>(*link)].next;
        freeChunks_.push_back(*link);
        *link = -1;
    }
}

template <class Fn>
void PhysicsWorld::ForEachInBucket(const Bucket& bucket, Fn&& fn) const {
    // The count decides how far to read, not the chain's end. A slot may be passed to fn more than
    // once; callers filter repeats by stamp. fn must not change the buckets while they are being
    // read.
    const uint32_t inlineCount = std::min(bucket.count, BUCKET_INLINE);
    for (uint32_t k = 0; k < inlineCount; ++k) fn(bucket.items[k]);
    uint32_t left = bucket.count - inlineCount;
    for (int32_t c = bucket.chunk; left > 0; c = chunks_[static_cast<size_t>(c)].next) {
        const Chunk& chunk = chunks_[static_cast<size_t>(c)];
        const uint32_t n = std::min(left, CHUNK_ITEMS);
        for (uint32_t k = 0; k < n; ++k) fn(chunk.items[k]);
        left -= n;
    }
}

void PhysicsWorld::Rehash(uint32_t bucketCount) {
    // Throws away all bucket contents, so the chunks all return to the pool. They are pushed from
    // the highest index down, which hands out the lowest ones first.
    buckets_.assign(bucketCount, Bucket{});
    freeChunks_.clear();
    for (size_t c = chunks_.size(); c-- > 0;) freeChunks_.push_back(static_cast<int32_t>(c));
    bucketMask_ = bucketCount - 1;
    bucketEntries_ = 0;
    large_.clear();
    gridCells_ = CellRange{};
    // PLACED is left set as the record of who belongs in the grid. Place works from the current
    // bounds, so a rehash in the middle of a Sync also files colliders whose cells are still to be
    // refreshed; their own refresh then finds nothing to move.
    for (size_t i = 0; i < state_.size(); ++i)
        if (state_[i] & PLACED) Place(static_cast<int32_t>(i));
}

void PhysicsWorld::WidenBounds(const CellRange& cells, const Hot& h) {
    // The first collider sets the bounds, since the old minimum and maximum mean nothing while the
    // range is empty. Later ones can only extend them.
    if (gridCells_.IsEmpty()) {
        gridCells_ = cells;
        gridMin_ = h.min;
        gridMax_ = h.max;
        return;
    }
    gridCells_ = {std::min(gridCells_.x0, cells.x0), std::min(gridCells_.z0, cells.z0),
                  std::max(gridCells_.x1, cells.x1), std::max(gridCells_.z1, cells.z1)};
    gridMin_ = glm::min(gridMin_, h.min);
    gridMax_ = glm::max(gridMax_, h.max);
}

void PhysicsWorld::TightenBounds() {
    gridCells_ = CellRange{};
    // Takes the placed colliders that are not large, the same ones that are in buckets. Large ones
    // are tested apart from the grid walk and would only lengthen it.
    for (size_t i = 0; i < state_.size(); ++i)
        if ((state_[i] & (PLACED | LARGE)) == PLACED) WidenBounds(proxies_[i].cells, hot_[i]);
}

// Updates the world shape and bounds but leaves the grid alone; RefreshCells has to follow, or the
// buckets would still reflect the old position.
void PhysicsWorld::RefreshShape(size_t slot) {
    const Watch& w = watch_[slot];
    Proxy& p = proxies_[slot];
    Hot& h = hot_[slot];
    if (state_[slot] & SPHERE) {
        // Queries read a sphere from its hot record alone; its full shape is never looked at.
        static_cast<const SphereCollider*>(p.collider)->ComputeSphere(*w.transform, h.center, h.radius);
        h.min = h.center - glm::vec3(h.radius);
        h.max = h.center + glm::vec3(h.radius);
    } else {
        p.collider->ComputeShape(*w.transform, p.shape);
        h.min = p.shape.boundsMin;
        h.max = p.shape.boundsMax;
        h.center = p.shape.center;
        h.radius = p.shape.radius;
    }
}

void PhysicsWorld::RefreshCells(size_t slot) {
    Proxy& p = proxies_[slot];
    const Hot& h = hot_[slot];
    uint8_t& state = state_[slot];
    state = static_cast<uint8_t>(p.collider->isTrigger() ? state | TRIGGER : state & ~TRIGGER);
    const CellRange cells = CellsOf(h.min, h.max);
    // The cells cover x and z only, so a collider moving straight up keeps its buckets while its
    // height bounds still have to grow.
    if ((state & PLACED) && cells == p.cells) {
        if (!(state & LARGE)) {  // same cells; the height may have changed
            gridMin_ = glm::min(gridMin_, h.min);
            gridMax_ = glm::max(gridMax_, h.max);
        }
        return;
    }
    // Small before and small after: just the differing cells change. A first placement, or a large
    // collider on either side of the change, takes the full route below.
    if ((state & (PLACED | LARGE)) == PLACED && cells.Count() <= LARGE_CELLS) {
        Move(static_cast<int32_t>(slot), cells);
        return;
    }
    if (state & PLACED) Unplace(static_cast<int32_t>(slot));
    Place(static_cast<int32_t>(slot));
}

void PhysicsWorld::Move(int32_t slot, const CellRange& to) {
    // A collider that moves on by a cell leaves one row or column and enters another: only
    // the cells in one range and not the other change buckets.
    Proxy& p = proxies_[static_cast<size_t>(slot)];
    // A copy, because p.cells is overwritten before the old count is subtracted. Going from
    // columns 0..1 to 1..2 removes column 0, adds column 2 and leaves column 1 untouched.
    const CellRange from = p.cells;
    auto inside = [](const CellRange& r, int32_t x, int32_t z) {
        return x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1;
    };
    for (int32_t z = from.z0; z <= from.z1; ++z)
        for (int32_t x = from.x0; x <= from.x1; ++x)
            if (!inside(to, x, z)) RemoveFromBucket(buckets_[BucketOf(x, z)], slot);
    for (int32_t z = to.z0; z <= to.z1; ++z)
        for (int32_t x = to.x0; x <= to.x1; ++x)
            if (!inside(from, x, z)) AddToBucket(buckets_[BucketOf(x, z)], slot);
    p.cells = to;
    bucketEntries_ = bucketEntries_ - static_cast<size_t>(from.Count()) + static_cast<size_t>(to.Count());
    WidenBounds(to, hot_[static_cast<size_t>(slot)]);
    if (bucketEntries_ > buckets_.size() * 2) Rehash(static_cast<uint32_t>(buckets_.size() * 4));
}

void PhysicsWorld::Sync() {
    // Makes repeated queries cheap: one counter covers registration and settings, the other
    // transform movement. If neither has changed, the stored shapes are current.
    if (watchChanges_ == syncedWatchChanges_ && Transform::changeCount() == syncedTransformChanges_) return;
    // In batches, each a tight loop: which colliders changed, their world shapes, their cells.
    changed_.clear();
    for (size_t i = 0, n = watch_.size(); i < n; ++i) {
        Watch& w = watch_[i];
        if (!w.transform) continue;
        const uint64_t version = w.transform->version();
        if (!w.dirty && version == w.version) continue;
        w.version = version;
        w.dirty = false;
        changed_.push_back(static_cast<int32_t>(i));
    }
    // All shapes come before any cells, because refreshing cells can trigger a rehash, which reads
    // the bounds of all placed colliders.
    for (int32_t slot : changed_) RefreshShape(static_cast<size_t>(slot));
    for (int32_t slot : changed_) RefreshCells(static_cast<size_t>(slot));
    syncedWatchChanges_ = watchChanges_;
    syncedTransformChanges_ = Transform::changeCount();
}

// Marking visited slots with a new number saves clearing a flag per query. When the counter wraps
// to 0, old marks are wiped and counting restarts at 1, so a mark left from long ago cannot pass
// for a current one.
uint32_t PhysicsWorld::NextStamp() {
    if (++stamp_ == 0) {
        for (Hot& h : hot_) h.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

// Calls fn(slot) once for every live collider whose bounds overlap [min, max] (callers test the
// shapes exactly).
template <class Fn>
void PhysicsWorld::ForEachCandidate(const glm::vec3& min, const glm::vec3& max, Fn&& fn) {
    // A collider can sit in several of the cells searched; the stamp lets it through once. fn must
    // not start another query, whose stamps would overwrite these and let a collider be reported
    // twice.
    const uint32_t stamp = NextStamp();
    auto visit = [&](int32_t slot) {
        // Most visits miss the bounds: one branch for both tests, and a stamp only on a hit.
        Hot& h = hot_[static_cast<size_t>(slot)];
        if (!(BoundsOverlap(min, max, h.min, h.max) & (h.stamp != stamp))) return;
        h.stamp = stamp;
        fn(slot);
    };
    const CellRange wanted = CellsOf(min, max);
    // Limits the search to cells that hold gridded colliders, so a huge query over a small scene
    // stays cheap.
    const CellRange q = {std::max(wanted.x0, gridCells_.x0), std::max(wanted.z0, gridCells_.z0),
                         std::min(wanted.x1, gridCells_.x1), std::min(wanted.z1, gridCells_.z1)};
    // The full scan covers large colliders too, so it returns without going through their list.
    if (q.Count() > QUERY_CELLS_MAX) {
        for (size_t i = 0; i < state_.size(); ++i)
            if (state_[i] & LIVE) visit(static_cast<int32_t>(i));
        return;
    }
    for (int32_t z = q.z0; z <= q.z1; ++z)
        for (int32_t x = q.x0; x <= q.x1; ++x) ForEachInBucket(buckets_[BucketOf(x, z)], visit);
    for (int32_t slot : large_) visit(slot);
}

// The layer is read from the game object at query time, so a layer change needs no refresh. Layer
// 5, for example, is tested against bit value 32.
bool PhysicsWorld::OnMask(int32_t slot, uint32_t layerMask) const {
    const int layer = proxies_[static_cast<size_t>(slot)].collider->gameObject().layer();
    return (layerMask >> layer) & 1u;
}

bool PhysicsWorld::Overlaps(size_t slot, const ColliderShape& query) const {
    // Spheres have no full shape in their proxy, so they are tested from the hot record. Reading
    // the proxy's shape for them would give stale or default data.
    if (!(state_[slot] & SPHERE)) return ShapesOverlap(query, proxies_[slot].shape);
    const Hot& h = hot_[slot];
    return query.kind == ColliderShape::Kind::Sphere ? SphereSphere(h.center, h.radius, query.center, query.radius)
                                                     : SphereBox(h.center, h.radius, query);
}

bool PhysicsWorld::Overlaps(size_t a, size_t b) const {
    const bool sphereA = state_[a] & SPHERE, sphereB = state_[b] & SPHERE;
    if (sphereA && sphereB) return SphereSphere(hot_[a].center, hot_[a].radius, hot_[b].center, hot_[b].radius);
    if (sphereA) return SphereBox(hot_[a].center, hot_[a].radius, proxies_[b].shape);
    if (sphereB) return SphereBox(hot_[b].center, hot_[b].radius, proxies_[a].shape);
    return BoxBox(proxies_[a].shape, proxies_[b].shape);
}

// ---- queries ----

bool PhysicsWorld::ShapeOf(const Collider& collider, ColliderShape& out) {
    // An unregistered collider leaves the output untouched. For a registered one, Sync brings the
    // shape up to date first.
    if (collider.world_ != this) return false;
    Sync();
    const size_t slot = static_cast<size_t>(collider.slot_);
    if (!(state_[slot] & SPHERE)) {
        out = proxies_[slot].shape;
        return true;
    }
    const Hot& h = hot_[slot];
    // A sphere's shape is rebuilt from its hot record, as its proxy does not keep one; the axes
    // stay at their defaults.
    out = ColliderShape{};
    out.kind = ColliderShape::Kind::Sphere;
    out.center = h.center;
    out.radius = h.radius;
    out.halfExtents = glm::vec3(h.radius);
    out.boundsMin = h.min;
    out.boundsMax = h.max;
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. An infinite maximum distance is allowed, an
    // infinite direction is not, since it cannot be normalised.
    if (!(length > 1e-12f) || !(maxDistance >= 0) || !std::isfinite(length)) return false;
    const glm::vec3 dir = direction / length;
    Sync();
    const bool hitTriggers = HitsTriggers(triggers);
    const glm::vec3 inverseDir = 1.0f / dir;  // ±inf on axes the ray is parallel to
    const uint32_t stamp = NextStamp();

    // Shrinks with each accepted hit, so later bounds tests and the grid walk reject more and
    // more.
    float best = maxDistance;
    int32_t bestSlot = -1;
    uint32_t bestSerial = 0;
    glm::vec3 bestNormal{0.0f};
    auto test = [&](int32_t slot, uint32_t serial) {
        const uint8_t state = state_[static_cast<size_t>(slot)];
        if ((state & TRIGGER) && !hitTriggers) return;
        float t;
        glm::vec3 n;
        const bool hits = (state & SPHERE)
                              ? RaySphere(origin, dir, hot_[static_cast<size_t>(slot)].center,
                                          hot_[static_cast<size_t>(slot)].radius, t, n)
                              : RayBox(origin, dir, proxies_[static_cast<size_t>(slot)].shape, t, n);
        if (!hits || t > best) return;
        // Equal distances keep the earlier registration, so results do not depend on slot order.
        if (t == best && bestSlot >= 0 && bestSerial < serial) return;
        // Checked last because it follows pointers to the game object, which most colliders do not
        // get far enough to need.
        if (layerMask != Physics::AllLayers && !OnMask(slot, layerMask)) return;
        best = t;
        bestSlot = slot;
        bestSerial = serial;
        bestNormal = n;
    };
    // Ray against bounds, to skip most colliders without reading their shapes.
    auto reaches = [&](const glm::vec3& min, const glm::vec3& max) {
        const glm::vec3 a = (min - origin) * inverseDir;
        const glm::vec3 b = (max - origin) * inverseDir;
        const glm::vec3 lo = glm::min(a, b), hi = glm::max(a, b);
        // The 0 stands for the ray's start, so bounds lying wholly behind it have a negative exit
        // and are rejected.
        const float enter = std::max(std::max(lo.x, lo.y), std::max(lo.z, 0.0f));
        const float exit = std::min(std::min(hi.x, hi.y), hi.z);
        // NaN (origin on a bound of a parallel axis) compares false: the exact test decides.
        return !(enter > exit) && !(enter > best);
    };
    auto visit = [&](int32_t slot) {
        Hot& h = hot_[static_cast<size_t>(slot)];
        // Stamped before the bounds test, so a rejected collider is not tried again in later
        // cells. That loses nothing, because best only shrinks and what is out of reach stays so.
        if (h.stamp == stamp) return;
        h.stamp = stamp;
        if (reaches(h.min, h.max)) test(slot, h.serial);
    };
    // Large colliders go first: a hit among them lowers best, which then caps the length of the
    // walk below.
    for (int32_t slot : large_) visit(slot);

    // Walk the grid cells along the ray's x–z projection, clipped to the gridded colliders' bounds.
    float t0 = 0, t1 = best;
    bool inside = !gridCells_.IsEmpty();
    for (int i = 0; i < 3 && inside; ++i) {
        if (std::abs(dir[i]) < 1e-12f) {
            inside = origin[i] >= gridMin_[i] && origin[i] <= gridMax_[i];
            continue;
        }
        // Clips on height as well, so a ray passing above all gridded colliders walks no cells.
        float a = (gridMin_[i] - origin[i]) / dir[i];
        float b = (gridMax_[i] - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        inside = t0 <= t1;
    }
    // A walk across very many cells (colliders far apart) would cost more than testing everything.
    const glm::vec3 span = dir * (t1 - t0);
    // Borders crossed on both axes plus a margin of 2. A span of 30 by 40 with a cell size of 10
    // gives 3 + 4 + 2 = 9.
    const float cellsAcross = (std::abs(span.x) + std::abs(span.z)) * inverseCellSize_ + 2;
    // The limit is 256 cells or the number of live colliders, whichever is larger. The negated
    // comparison sends a NaN estimate to the full scan, where stamps skip the large colliders
    // already tested.
    if (inside && !(cellsAcross <= static_cast<float>(std::max<int64_t>(QUERY_CELLS_MAX / 16, liveCount_)))) {
        for (size_t i = 0; i < state_.size(); ++i)
            if (state_[i] & LIVE) visit(static_cast<int32_t>(i));
        inside = false;
    }
    if (inside) {
        const glm::vec3 start = origin + dir * t0;
        // Rounding can put the start just outside the grid's range; the clamp brings it back to an
        // edge cell.
        int32_t x = std::clamp(CellCoordinate(start.x), gridCells_.x0, gridCells_.x1);
        int32_t z = std::clamp(CellCoordinate(start.z), gridCells_.z0, gridCells_.z1);
        const int32_t stepX = dir.x > 0 ? 1 : -1;
        const int32_t stepZ = dir.z > 0 ? 1 : -1;
        const float inf = std::numeric_limits<float>::infinity();
        const float deltaX = std::abs(dir.x) > 1e-12f ? cellSize_ / std::abs(dir.x) : inf;
        const float deltaZ = std::abs(dir.z) > 1e-12f ? cellSize_ / std::abs(dir.z) : inf;
        // Distance along the ray to the next cell border on each axis.
        auto nextBorder = [&](float o, float d, int32_t cell) {
            if (std::abs(d) <= 1e-12f) return inf;
            // With a cell size of 10, cell 3 spans 30 to 40: moving up from 35 the border is 40,
            // at distance 5 for a direction of 1, and moving down it is 30.
            const float border = static_cast<float>(d > 0 ? cell + 1 : cell) * cellSize_;
            return std::max(0.0f, (border - o) / d);
        };
        // Measured from the ray's origin, not from the clipped start, so they compare directly
        // with t1 and best.
        float nextX = nextBorder(origin.x, dir.x, x);
        float nextZ = nextBorder(origin.z, dir.z, z);
        float cellEntry = t0;
        // Cells are visited in ray order, so a hit nearer than the next cell's entry ends the walk.
        while (cellEntry <= std::min(t1, best)) {
            ForEachInBucket(buckets_[BucketOf(x, z)], visit);
            // Steps over whichever border comes first. On a tie z goes first and x follows in the
            // next round.
            if (nextX < nextZ) {
                cellEntry = nextX;
                nextX += deltaX;
                x += stepX;
                if (x < gridCells_.x0 || x > gridCells_.x1) break;
            } else {
                cellEntry = nextZ;
                nextZ += deltaZ;
                z += stepZ;
                if (z < gridCells_.z0 || z > gridCells_.z1) break;
            }
            // A vertical ray crosses no border, so its single cell is all there is to visit.
            if (cellEntry == inf) break;
        }
    }

    // A miss leaves the caller's hit as it was.
    if (bestSlot < 0) return false;
    Collider* collider = proxies_[static_cast<size_t>(bestSlot)].collider;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    hit.distance = best;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider->transform();
    hit.gameObject = &hit.transform->gameObject();
    return true;
}

int PhysicsWorld::Overlap(const ColliderShape& query, Collider** buffer, int capacity, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    if (!buffer || capacity <= 0) return 0;
    Sync();
    const bool hitTriggers = HitsTriggers(triggers);
    const bool allLayers = layerMask == Physics::AllLayers;
    found_.clear();
    ForEachCandidate(query.boundsMin, query.boundsMax, [&](int32_t slot) {
        const size_t i = static_cast<size_t>(slot);
        if ((state_[i] & TRIGGER) && !hitTriggers) return;
        if (Overlaps(i, query) && (allLayers || OnMask(slot, layerMask)))
            found_.push_back({hot_[i].serial, proxies_[i].collider});
    });
    // Sorted before cutting to capacity, so a buffer that is too small gets the earliest
    // registrations rather than whichever the buckets yielded first.
    std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) { return a.serial < b.serial; });
    const int count = std::min(capacity, static_cast<int>(found_.size()));
    for (int i = 0; i < count; ++i) buffer[i] = found_[static_cast<size_t>(i)].collider;
    return count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
    ColliderShape q;
    q.kind = ColliderShape::Kind::Sphere;
    q.center = center;
    // A negative radius counts as its absolute value; otherwise the bounds would be inverted and
    // match nothing.
    q.radius = std::abs(radius);
    q.halfExtents = glm::vec3(q.radius);
    q.boundsMin = center - q.halfExtents;
    q.boundsMax = center + q.halfExtents;
    return Overlap(q, buffer, capacity, layerMask, triggers);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                             Collider** buffer, int capacity, uint32_t layerMask, QueryTriggerInteraction triggers) {
    ColliderShape q;
    q.kind = ColliderShape::Kind::Box;
    q.center = center;
    q.halfExtents = glm::abs(halfExtents);
    // Normalised because the shape tests need perpendicular unit axes, which a scaled quaternion
    // would not give.
    q.axes = glm::mat3_cast(glm::normalize(orientation));
    // The box's extent along each world axis is the sum of its projected half extents. Half
    // extents (2, 1, 1) turned 90 degrees about y give a reach of (1, 1, 2).
    const glm::vec3 reach = glm::abs(q.axes[0]) * q.halfExtents.x + glm::abs(q.axes[1]) * q.halfExtents.y +
                            glm::abs(q.axes[2]) * q.halfExtents.z;
    q.boundsMin = center - reach;
    q.boundsMax = center + reach;
    return Overlap(q, buffer, capacity, layerMask, triggers);
}

// ---- trigger contacts ----

void PhysicsWorld::OnFixedStep() { UpdateContacts(); }

void PhysicsWorld::UpdateContacts() {
    if (reporting_) return;  // a contact handler stepping the world again
    Sync();
    if (++stepsSinceTighten_ >= TIGHTEN_STEPS) {
        stepsSinceTighten_ = 0;
        TightenBounds();
    }
    pairs_.clear();
    for (size_t i = 0; i < state_.size(); ++i) {
        // Pairs are found from the trigger's side, so two ordinary colliders touching produce no
        // contact.
        if ((state_[i] & (LIVE | TRIGGER)) != (LIVE | TRIGGER)) continue;
        const int32_t self = static_cast<int32_t>(i);
        const uint32_t serial = hot_[i].serial;
        // The trigger's own object is looked at only once it touches something.
        bool triggerKnown = false, triggerUsable = false;
        const Rigidbody* triggerBody = nullptr;
        ForEachCandidate(hot_[i].min, hot_[i].max, [&](int32_t slot) {
            if (slot == self) return;
            const size_t j = static_cast<size_t>(slot);
            const uint32_t otherSerial = hot_[j].serial;
            // A pair of triggers is looked at from its lower registration only.
            if ((state_[j] & TRIGGER) && otherSerial < serial) return;
            if (!Overlaps(i, j)) return;
            if (!triggerKnown) {
                triggerKnown = true;
                const Collider* c = proxies_[i].collider;
                triggerUsable = !c->IsDestroyPending();
                triggerBody = c->attachedRigidbody();
            }
            if (!triggerUsable) return;
            const Collider* other = proxies_[j].collider;
            if (other->IsDestroyPending()) return;
            const Rigidbody* otherBody = other->attachedRigidbody();
            // A contact needs a body on at least one side, and colliders of the same body do not
            // trigger each other.
            if ((!triggerBody && !otherBody) || triggerBody == otherBody) return;
            // The lower serial fills the upper half of the key, so a pair has the same key
            // whichever side found it: serials 7 and 3 both ways give 3 << 32 | 7.
            const bool triggerFirst = serial < otherSerial;
            const uint32_t lo = triggerFirst ? serial : otherSerial;
            const uint32_t hi = triggerFirst ? otherSerial : serial;
            pairs_.push_back({uint64_t(lo) << 32 | hi, triggerFirst ? self : slot, triggerFirst ? slot : self});
        });
    }
    std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });

    // New contacts: this step's pairs that the last step did not have (both lists sorted).
    enters_.clear();
    currentKeys_.clear();
    size_t k = 0;
    // Walks both sorted lists together in one pass. If the last step had keys 5 and 9 and this one
    // has 5, 7 and 9, just 7 is reported. A pair that separates drops out, so touching again
    // counts as new.
    for (const Pair& pair : pairs_) {
        currentKeys_.push_back(pair.key);
        while (k < previousKeys_.size() && previousKeys_[k] < pair.key) ++k;
        if (k < previousKeys_.size() && previousKeys_[k] == pair.key) continue;
        const size_t a = static_cast<size_t>(pair.a), b = static_cast<size_t>(pair.b);
        // Held as weak handles with serials because handlers run between these entries and may
        // delete or re-register either collider.
        enters_.push_back({Ref<Collider>(proxies_[a].collider), Ref<Collider>(proxies_[b].collider), hot_[a].serial,
                           hot_[b].serial});
    }
    // Done before the handlers run, so the contact record is already complete whatever they do to
    // the world.
    previousKeys_.swap(currentKeys_);

    // A handler that steps the world would otherwise refill enters_ while it is being walked here.
    reporting_ = true;
    for (const Enter& enter : enters_) {
        // Each side hears of the other on its own object, then on its body's object when that differs.
        auto tell = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
            if (!StillValid(enter)) return;
            GameObject& object = self->gameObject();
            Deliver(object, *other, enter);
            if (!StillValid(enter)) return;
            Rigidbody* body = self->attachedRigidbody();
            if (body && &body->gameObject() != &object) Deliver(body->gameObject(), *other, enter);
        };
        // The second call checks validity again, so if a handler on the first side disables a
        // collider, the other side is not told.
        tell(enter.a, enter.b);
        tell(enter.b, enter.a);
    }
    reporting_ = false;
}

bool PhysicsWorld::StillValid(const Enter& enter) const {
    const Collider* a = enter.a.Get();
    const Collider* b = enter.b.Get();
    // Being alive in this world is not enough: a collider disabled and enabled again by a handler
    // has a new serial, and this contact belongs to the old registration.
    return a && b && a->world_ == this && b->world_ == this && a->serial_ == enter.serialA &&
           b->serial_ == enter.serialB && !a->IsDestroyPending() && !b->IsDestroyPending();
}

void PhysicsWorld::Deliver(GameObject& object, Collider& other, const Enter& enter) {
    // By index: a handler may add components (the vector can grow) or disable either collider.
    for (size_t i = 0; i < object.components().size(); ++i) {
        // Repeated for each component, since the handler before it may have ended the contact.
        if (!StillValid(enter)) return;
        Component& c = *object.components()[i];
        if (c.IsActiveAndEnabled()) c.OnTriggerEnter(other);
    }
}

}  // namespace engine
