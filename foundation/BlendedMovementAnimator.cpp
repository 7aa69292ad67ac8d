// Movement-driven animation.
#include "foundation/BlendedMovementAnimator.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

namespace {
// Turns the distance moved between late updates into a smoothed value from 0 to 1 for the
// animator's motionKey parameter. OnCreate seeds the last position and parent, so the first update
// has something to compare with. OnLateUpdate then allows for a changed parent, measures speed,
// blends towards it and stores the position for the next frame.
constexpr float MIN_MAX_SPEED = 0.1f;
constexpr float MIN_FRAME_TIME = 0.001f;
}  // namespace

BlendedMovementAnimator::BlendedMovementAnimator() { motion.smoothing = 10; }

glm::vec3 BlendedMovementAnimator::CurrentPosition() const {
    return useLocalPosition ? transform().localPosition() : transform().position();
}

void BlendedMovementAnimator::OnCreate() {
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    motion.currentValue = 0;
    motion.targetValue = 0;
    lastPos = CurrentPosition();
    previousParent = transform().parent();
    hadParent_ = transform().parent() != nullptr;
}

void BlendedMovementAnimator::OnLateUpdate() {
    const glm::vec3 pos = CurrentPosition();
    engine::Transform* parent = transform().parent();
    // A destroyed parent and no parent both leave previousParent null; hadParent_ tells them
    // apart.
    if (useLocalPosition && (parent != previousParent.Get() || (hadParent_ && !previousParent))) {
        // Carry lastPos over into the new parent's space, so a change of parent is no jump.
        if (hadParent_ && !previousParent) {
            lastPos = pos;  // the old space is gone with its parent: no motion this frame
        } else {
            glm::vec3 world = previousParent ? previousParent->TransformPoint(lastPos) : lastPos;
            lastPos = parent ? parent->InverseTransformPoint(world) : world;
        }
        previousParent = parent;
        hadParent_ = parent != nullptr;
    }

    glm::vec3 d = lastPos - pos;
    if (discardVerticalMovement) d.y = 0;
    const float speed = glm::length(d) / std::max(engine::Time::deltaTime(), MIN_FRAME_TIME);
    // Moving 0.05 units in 0.02 s is a speed of 2.5, which gives 0.5 at a maxSpeed of 5. The
    // floors keep both divisors above zero.
    motion.targetValue = std::clamp(speed / std::max(maxSpeed, MIN_MAX_SPEED), 0.0f, 1.0f);
    motion.Blend(1);
    if (engine::Animator* a = animator.Get()) a->SetFloat(motionKey, motion.currentValue);
    lastPos = pos;
}

}  // namespace game
