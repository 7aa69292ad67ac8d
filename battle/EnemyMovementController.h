// Walks an enemy along the path in the physics step (the path manager places it), turns its model
// towards the direction of travel, and counts the stop requests of freeze effects.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/render/Animator.h"
#include "foundation/BaseBlendable.h"

namespace game {

class EnemyPoolable;
class StandardPoolable;

class EnemyMovementController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("meshHolder", meshHolder);
        w.RequiredFound("poolable", poolable);
        w.RequiredFound("rb", rb);
        w.Optional("animator", animator);
    }
    engine::Ref<engine::Transform> meshHolder;  // the visual model: turned and scaled; the object moves
    int movementStoppers = 0;                   // outstanding stop requests
    float speed = 0;                            // path speed in units per second, set at spawn
    glm::vec3 lastPos{0.0f};                    // position after the previous physics step
    engine::Ref<EnemyPoolable> poolable;
    // Its kinematic flag is the stopped state: set while stopped.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> animator;     // of the model; may be absent
    BlendableQuaternion orientation;            // smoothed facing of the model (content smoothing)

    void OnCreate() override;
    // An enemy placed directly in a scene (no pool) starts its use here...
    void OnStart() override;
    // ...and ends it here.
    void OnDisable() override;
    void OnPhysicsStep() override;

    // Counted stop (false) and release (true); an extra release leaves the enemy moving.
    void SetMovementState(bool canMove);
    bool IsStopped() const { return stopped; }
    // A positive speed is ignored while stopped; nothing happens without an animator.
    void SetAnimationSpeed(float animationSpeed);
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    // 0 while stopped.
    float GetSpeed() const { return stopped ? 0.0f : speed; }

private:
    void OnPoolLeave(StandardPoolable* poolable);
    void OnPoolReturn(StandardPoolable* poolable);
    void SetStopped(bool value);
    // Transform::SetPosition, with the parent's inverse kept between steps.
    void PlaceAt(const glm::vec3& worldPosition);

    bool stopped = false;
    // The parent whose inverse is kept, and its version then (it changes whenever the parent moves).
    engine::Ref<engine::Transform> placedParent;
    uint64_t placedParentVersion = 0;
    glm::mat4 parentInverse{1.0f};
};

}  // namespace game
