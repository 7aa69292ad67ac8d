// An enemy's pooled-object component and the handle by which the rest of the game refers to it.
#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyMovementController;
class EnemyUnit;

class EnemyPoolable : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("unit", unit);
        w.RequiredFound("movement", movement);
    }
    // Of the same object, found when created.
    engine::Ref<EnemyUnit> unit;
    engine::Ref<EnemyMovementController> movement;

    // The enemy's slot in the path manager's registry, -1 while not registered (kept here so a
    // lookup costs no search).
    int32_t pathSlot = -1;

    void OnCreate() override;
    void OnDestroy() override;

    // Where the enemy stood at its last movement step (what projectiles aim at); its current
    // position when it has no movement controller.
    glm::vec3 LastPosition() const;
};

}  // namespace game
