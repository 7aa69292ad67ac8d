// Enemy movement along the path.
#include "battle/EnemyMovementController.h"

#include <algorithm>
#include <cmath>

#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace game {

namespace {
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// The rotation that looks along the horizontal direction (dx, 0, dz) with world up: a turn about
// the y axis by the angle whose sine is x and cosine is z, from the half-angle identities. The
// same rotation as engine::LookRotation for a level direction, at a fraction of its cost (it runs
// for every walking enemy every physics step).
glm::quat FacingAlong(float dx, float dz, float length) {
    const float x = dx / length;
    const float z = std::clamp(dz / length, -1.0f, 1.0f);
    const float w = std::sqrt((1.0f + z) * 0.5f);
    const float y = std::copysign(std::sqrt((1.0f - z) * 0.5f), x);
    return glm::quat(w, 0.0f, y, 0.0f);
}
}  // namespace

void EnemyMovementController::OnCreate() {
    poolable = GetComponent<EnemyPoolable>();
    rb = GetComponent<engine::Rigidbody>();
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (!meshHolder) engine::Log::Error("EnemyMovementController | " + gameObject().name() + " has no meshHolder");
    if (EnemyPoolable* p = poolable.Get()) {
        p->PoolLeaveEvent.Subscribe<&EnemyMovementController::OnPoolLeave>(this);
        p->PoolReturnEvent.Subscribe<&EnemyMovementController::OnPoolReturn>(this);
    }
}

void EnemyMovementController::OnStart() {
    EnemyPoolable* p = poolable.Get();
    if (p && !p->pool()) p->HandlePoolLeave();
}

void EnemyMovementController::OnDisable() {
    EnemyPoolable* p = poolable.Get();
    if (p && !p->pool() && !p->insidePool && HasStarted()) p->HandlePoolReturn();
}

void EnemyMovementController::OnPhysicsStep() {
    if (stopped) return;
    EnemyPoolable* p = poolable.Get();
    const EnemyUnit* unit = p ? p->unit.Get() : nullptr;
    if (!unit || !unit->IsAlive()) return;

    // The enemy's root is never turned, so the model's local rotation is its facing; an unchanged
    // facing is not written again (that would only mark the model's transforms as moved).
    engine::Transform* model = meshHolder.Get();
    if (model && model->localRotation() != orientation.currentValue) model->SetLocalRotation(orientation.currentValue);

    EnemyPathManager* path = EnemyPathManager::Instance();
    if (!path) return;
    const float frameTime = engine::Time::deltaTime();
    const glm::vec3 pos = path->GetEnemyPos(*p, speed * frameTime, true);
    PlaceAt(pos);

    const float dx = pos.x - lastPos.x;
    const float dz = pos.z - lastPos.z;
    const float sqrStep = dx * dx + dz * dz;
    // A standing enemy keeps its facing.
    if (sqrStep * 1000.0f > frameTime * 0.1f) orientation.targetValue = FacingAlong(dx, dz, std::sqrt(sqrStep));
    lastPos = pos;
    orientation.Blend(1);
}

void EnemyMovementController::PlaceAt(const glm::vec3& worldPosition) {
    engine::Transform& t = transform();
    engine::Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalPosition(worldPosition);
        return;
    }
    // The pool's parent node stands still, so its inverse is worked out again only when it moves.
    if (placedParent.Get() != parent || parent->version() != placedParentVersion) {
        parentInverse = parent->worldToLocalMatrix();
        placedParent = parent;
        placedParentVersion = parent->version();
    }
    t.SetLocalPosition(glm::vec3(parentInverse * glm::vec4(worldPosition, 1.0f)));
}

void EnemyMovementController::SetMovementState(bool canMove) {
    if (!canMove) {
        if (movementStoppers == 0) SetStopped(true);
        ++movementStoppers;
        return;
    }
    if (movementStoppers > 0) --movementStoppers;
    if (movementStoppers == 0) SetStopped(false);
}

void EnemyMovementController::SetAnimationSpeed(float animationSpeed) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    if (animationSpeed > 0 && stopped) return;
    a->speed = animationSpeed;
}

void EnemyMovementController::SetStopped(bool value) {
    stopped = value;
    if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(value);
}

void EnemyMovementController::OnPoolLeave(StandardPoolable*) {
    lastPos = transform().position();
    if (engine::Transform* model = meshHolder.Get()) model->SetLocalRotation(IDENTITY);
    orientation.currentValue = IDENTITY;
    orientation.targetValue = IDENTITY;
}

void EnemyMovementController::OnPoolReturn(StandardPoolable*) {
    movementStoppers = 0;
    SetMovementState(true);
    SetAnimationSpeed(1);
}

}  // namespace game
