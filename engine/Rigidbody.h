// The physics body of an object: groups the colliders on it and below it for contacts and hits.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace engine {

// No dynamics: the game needs collision queries only. A body makes its colliders (on this object
// and on descendants without a nearer body) take part in trigger contacts, and ray-cast hits on
// them report this object.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kept for the game's stopped state; nothing moves bodies here, so it changes no query.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }

    // Changes whenever a Rigidbody is created or deleted anywhere (colliders cache their body).
    static uint32_t Epoch();

private:
    bool isKinematic_ = false;
};

}  // namespace engine
