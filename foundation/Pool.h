// One pool of idle copies of a template, first in first out.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/Logger.h"
#include "foundation/PoolRecipe.h"

namespace game {

class StandardPoolable;

class Pool : public std::enable_shared_from_this<Pool> {
public:
    // Create with Pool::Make so copies can hold a weak link back to their pool.
    static std::shared_ptr<Pool> Make(const PoolRecipe& recipe, engine::Transform* parent);

    // Returns an active copy; the callback sees it still inactive. One idle copy always stays in
    // the queue: a copy is reused only when at least two living ones are idle, otherwise a new one
    // is made.
    StandardPoolable* Request(const std::function<void(StandardPoolable&)>& beforeActivating);
    // A second return of the same use is ignored.
    void Reclaim(StandardPoolable& poolable);
    // A new inactive copy under the pool's parent, not enqueued; empty if the template is wrong.
    StandardPoolable* CreatePoolable();

    // Idle entries, including copies destroyed since they were returned and not yet dropped.
    size_t idleCount() const { return count_; }
    const engine::Template* poolableTemplate() const { return template_; }
    engine::Transform* poolableParent() const { return parent_.Get(); }

private:
    Pool(const PoolRecipe& recipe, engine::Transform* parent);
    void Enqueue(StandardPoolable& p);
    // Unrolls the ring into a buffer of `size` entries (at least the idle count).
    void Grow(size_t size);
    // The oldest idle copy when another living one stays behind; null otherwise.
    StandardPoolable* TakeOldestSparingOne();
    static bool IsLiving(const engine::Ref<StandardPoolable>& entry);

    const engine::Template* template_;
    engine::Ref<engine::Transform> parent_;
    NamedLogger logger;
    // A ring buffer of idle copies; objects destroyed through their parent read as empty and are skipped.
    std::vector<engine::Ref<StandardPoolable>> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
    // Copies this pool has made. The ring grows when a copy is made, not when one comes back, so
    // returning copies never allocates.
    size_t created_ = 0;
};

}  // namespace game
