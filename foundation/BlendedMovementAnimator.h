// Drives a model's movement animation ("Motion", 0..1) from how fast its object actually moves.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/Animator.h"
#include "foundation/BaseBlendable.h"

namespace engine {
class Transform;
}

namespace game {

// After all frame updates, sets the animator's float "Motion" to the smoothed ratio of the
// object's speed to `maxSpeed` (clamped to 0..1).
class BlendedMovementAnimator : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("animator", animator);
    }
    BlendedMovementAnimator();

    // Content settings.
    int motionKey = engine::Animator::StringToHash("Motion");
    float maxSpeed = 1;  // units per second counting as full motion; below 0.1 counts as 0.1
    bool useLocalPosition = false;  // measure in the parent's space (a ride on a moving parent is no motion)
    bool discardVerticalMovement = false;
    BlendableFloat motion;  // smoothing 10

    // State.
    glm::vec3 lastPos{0.0f};
    engine::Ref<engine::Animator> animator;  // the first among the children, inactive ones included
    engine::Ref<engine::Transform> previousParent;

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    glm::vec3 CurrentPosition() const;
    bool hadParent_ = false;  // tells a destroyed previous parent from none
};

}  // namespace game
