// The component on every pooled object: knows its pool and announces each leave and return.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

class Pool;

class StandardPoolable : public engine::Behaviour {
public:
    bool insidePool = false;
    engine::Ref<engine::Transform> poolParent;

    // Raised each time the object becomes active for a new use; subscribers reset per-use state.
    engine::Event<StandardPoolable*> PoolLeaveEvent;
    // Raised each time the object goes back into its pool; subscribers drop per-use subscriptions.
    engine::Event<StandardPoolable*> PoolReturnEvent;

    // Returns the object to its pool, or destroys it when it has none. The only way the game
    // releases a pooled object.
    virtual void Dispose();

    void InitPoolable(const std::shared_ptr<Pool>& pool, engine::Transform* parent);
    void HandlePoolLeave();
    void HandlePoolReturn();

    // Empty for an object placed directly in a scene, or once its pool is gone with its scene.
    std::shared_ptr<Pool> pool() const { return pool_.lock(); }

private:
    std::weak_ptr<Pool> pool_;
};

}  // namespace game
