// Hero facing.
#include "heroes/HeroOrientationController.h"

#include <glm/glm.hpp>

#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "heroes/DraggableObject.h"
#include "heroes/HeroAttackController.h"

namespace game {

// Keeps a smoothed ground direction from the hero to its attack target and turns the body along
// it. OnLateUpdate sets the wanted direction and blends towards it; OnPhysicsStep applies the
// blended value to the mesh. Both share `forward`, which starts at the hero's own heading so that
// the first blend does not swing in from elsewhere.
void HeroOrientationController::OnCreate() {
    forward.currentValue = transform().forward();
    forward.targetValue = forward.currentValue;
    draggable = GetComponent<DraggableObject>();
    attackController = GetComponent<HeroAttackController>();
}

void HeroOrientationController::OnLateUpdate() {
    const HeroAttackController* attack = attackController.Get();
    const EnemyUnit* enemy = attack ? attack->GetTarget() : nullptr;
    const EnemyPoolable* poolable = enemy ? enemy->poolable.Get() : nullptr;
    const EnemyMovementController* movement = poolable ? poolable->movement.Get() : nullptr;
    if (movement) {
        const glm::vec3 from = draggable ? draggable->GetPlacedPos() : transform().position();
        glm::vec3 direction = movement->lastPos - from;
        direction.y = 0;
        const float distance = glm::length(direction);
        // Scaled to length 1, so distance does not affect the blend: an offset of (3, 0, 4) has
        // length 5 and gives (0.6, 0, 0.8).
        forward.targetValue = distance > MIN_DIRECTION ? direction / distance : glm::vec3(0.0f);
    }
    // Runs without a target too, so a turn already begun still finishes towards the last
    // direction.
    forward.Blend(1);
}

void HeroOrientationController::OnPhysicsStep() {
    engine::Transform* body = mesh.Get();
    if (!body) return;
    // A (near) zero facing, while the smoothed value swings through it or when the target stands
    // on the hero, has no direction: the body keeps its rotation.
    if (glm::length(forward.currentValue) <= MIN_DIRECTION) return;
    body->SetRotation(engine::LookRotation(forward.currentValue, glm::vec3(0, 1, 0)));
}

}  // namespace game
