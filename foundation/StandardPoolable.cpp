// Pooled object bookkeeping.
#include "foundation/StandardPoolable.h"

#include "engine/GameObject.h"
#include "foundation/Pool.h"

namespace game {

// Ties an object to its pool through a weak pointer and switches its game object on and off as it
// leaves and returns; Dispose sends it back, or destroys it when no pool is left.
void StandardPoolable::Dispose() {
    if (std::shared_ptr<Pool> p = pool_.lock()) p->Reclaim(*this);
    else engine::Destroy(&gameObject());
}

void StandardPoolable::InitPoolable(const std::shared_ptr<Pool>& pool, engine::Transform* parent) {
    pool_ = pool;
    poolParent = parent;
    insidePool = true;
    if (parent) transform().SetParent(parent, true);
    gameObject().SetActive(false);
}

void StandardPoolable::HandlePoolLeave() {
    insidePool = false;
    gameObject().SetActive(true);
    // Raised last, so subscribers find the object active and insidePool already false.
    PoolLeaveEvent.Raise(this);
}

void StandardPoolable::HandlePoolReturn() {
    engine::Transform* parent = poolParent.Get();
    if (parent && transform().parent() != parent) transform().SetParent(parent, true);
    gameObject().SetActive(false);
    insidePool = true;
    PoolReturnEvent.Raise(this);
}

}  // namespace game
