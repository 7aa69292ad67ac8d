// A boss at the end of the path stays there and attacks the castle: an attack starts every
// attackCooldown seconds and its hit lands 0.5 s later.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/Animator.h"

namespace game {

class EnemyMovementController;
class EnemyPoolable;
class StandardPoolable;

class BossEnemyAttackController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Optional("animator", animator);
        w.RequiredFound("poolable", poolable);
        w.RequiredFound("movementController", movementController);
    }
    static constexpr float ATTACK_LAND_DELAY = 0.5f;  // seconds from an attack's start to its hit
    static inline const int attackID = engine::Animator::StringToHash("Attack");

    float attackCooldown = 2;  // content: seconds between attack starts
    bool isAttacking = false;
    // Game-time seconds (the physics clock); 0 for a fresh use.
    double attackTimestamp = 0;
    double attackLandTimestamp = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<EnemyPoolable> poolable;
    engine::Ref<EnemyMovementController> movementController;

    void OnCreate() override;
    // Nothing while frozen, dead or still walking. A hit whose time passes meanwhile lands at the
    // first step after (a frozen boss lands it once released).
    void OnPhysicsStep() override;

private:
    void OnPoolLeave(StandardPoolable* poolable);
};

}  // namespace game
