// Turns a hero's body towards its target: the facing direction is smoothed after the frame
// updates and applied to the body in the physics step.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "foundation/BaseBlendable.h"

namespace game {

class DraggableObject;
class HeroAttackController;

// On the root of every hero, next to its DraggableObject and HeroAttackController.
class HeroOrientationController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("mesh", mesh);
        w.RequiredFound("draggable", draggable);
        w.RequiredFound("attackController", attackController);
    }
    // Below this ground distance the target gives no direction.
    static constexpr float MIN_DIRECTION = 0.00001f;

    engine::Ref<engine::Transform> mesh;  // content: the body that turns
    BlendableVector3 forward;             // content: smoothing and useUnscaledTime
    engine::Ref<DraggableObject> draggable;
    engine::Ref<HeroAttackController> attackController;

    void OnCreate() override;
    void OnLateUpdate() override;
    void OnPhysicsStep() override;
};

}  // namespace game
