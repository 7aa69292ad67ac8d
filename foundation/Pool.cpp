// Pool of template copies.
#include "foundation/Pool.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "foundation/StandardPoolable.h"

namespace game {

// Keeps idle template copies in a ring buffer and hands them out oldest first. Request takes a
// living idle copy or instantiates one, runs the callback and then HandlePoolLeave; Reclaim runs
// HandlePoolReturn and queues the copy again. The first copies are made here and not in the
// constructor, because CreatePoolable calls shared_from_this, which needs an owning shared_ptr.
std::shared_ptr<Pool> Pool::Make(const PoolRecipe& recipe, engine::Transform* parent) {
    std::shared_ptr<Pool> pool(new Pool(recipe, parent));
    for (int i = 0; i < recipe.startingPoolSize; ++i)
        if (StandardPoolable* p = pool->CreatePoolable()) pool->Enqueue(*p);
    return pool;
}

Pool::Pool(const PoolRecipe& recipe, engine::Transform* parent)
    : template_(recipe.poolableTemplate), parent_(parent), logger(recipe.name) {
    // At least 2 slots, since indices are taken modulo the ring size; a starting size of 5 gives
    // 10.
    const size_t capacity = recipe.startingPoolSize > 0 ? static_cast<size_t>(recipe.startingPoolSize) * 2 : 2;
    ring_.resize(capacity);
}

StandardPoolable* Pool::CreatePoolable() {
    if (!template_) {
        logger.LogError("Pool has no template");
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*template_, parent_.Get());
    auto* poolable = object.GetComponent<StandardPoolable>();
    if (!poolable) {
        logger.LogError("Template '" + template_->name + "' has no StandardPoolable; the copy is destroyed");
        engine::Destroy(&object);
        return nullptr;
    }
    poolable->InitPoolable(shared_from_this(), parent_.Get());
    if (++created_ > ring_.size()) Grow(ring_.size() * 2);
    return poolable;
}

void Pool::Grow(size_t size) {
    std::vector<engine::Ref<StandardPoolable>> bigger(size);
    for (size_t i = 0; i < count_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
    ring_.swap(bigger);
    head_ = 0;
}

void Pool::Enqueue(StandardPoolable& p) {
    if (count_ == ring_.size()) Grow(ring_.size() * 2);  // only for a copy this pool did not make
    ring_[(head_ + count_) % ring_.size()] = &p;
    ++count_;
}

bool Pool::IsLiving(const engine::Ref<StandardPoolable>& entry) {
    const StandardPoolable* p = entry.Get();
    return p && !p->IsDestroyPending();
}

StandardPoolable* Pool::TakeOldestSparingOne() {
    // Copies destroyed while idle (with their parent, say) are dropped first, so that they are not
    // counted as the copy that stays.
    while (count_ > 0 && !IsLiving(ring_[head_])) {
        ring_[head_].Reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    for (size_t i = 1; i < count_; ++i) {
        if (!IsLiving(ring_[(head_ + i) % ring_.size()])) continue;
        StandardPoolable* oldest = ring_[head_].Get();
        ring_[head_].Reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return oldest;
    }
    return nullptr;
}

StandardPoolable* Pool::Request(const std::function<void(StandardPoolable&)>& beforeActivating) {
    StandardPoolable* copy = TakeOldestSparingOne();
    if (!copy) {
        if (engine::Application::isDevelopmentBuild()) logger.Log("No more inactive objects inside pool.");
        copy = CreatePoolable();
        if (!copy) return nullptr;
    }
    if (beforeActivating) beforeActivating(*copy);
    copy->HandlePoolLeave();
    return copy;
}

void Pool::Reclaim(StandardPoolable& poolable) {
    // Without this check a copy returned twice would fill two slots and could be handed to two
    // requesters.
    if (poolable.insidePool) return;
    poolable.HandlePoolReturn();
    Enqueue(poolable);
}

}  // namespace game
