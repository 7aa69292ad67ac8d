// An ordinary enemy at the end of the path costs the castle one hit point and dies doing so.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace game {

class EnemyMovementController;
class EnemyPoolable;

class BaseEnemyAttackController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("poolable", poolable);
        w.RequiredFound("movementController", movementController);
    }
    engine::Ref<EnemyPoolable> poolable;
    engine::Ref<EnemyMovementController> movementController;

    void OnCreate() override;
    // A frozen enemy at the castle waits; otherwise the castle takes one hit and the enemy kills
    // itself, with everything a kill brings (drop, death effect, removal from the registry).
    void OnPhysicsStep() override;
};

}  // namespace game
