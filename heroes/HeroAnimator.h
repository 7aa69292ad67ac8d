// Plays a hero's attack animation on every shot and swaps its animation set when a merge changes
// the hero's type.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/Animator.h"

namespace game {

class HeroAttackController;
class HeroStatSO;

// On a child of the hero; listens to the HeroAttackController and HeroMergeController among its
// ancestors, which live exactly as long as it does.
class HeroAnimator : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("animator", animator);
    }
    static int AttackID();  // the animator's key of the state "Attack"

    engine::Ref<engine::Animator> animator;  // the first among its descendants

    void OnCreate() override;

    void OnAttackPerformed();
    void OnHeroMerged(const HeroStatSO* heroStatSO);
};

}  // namespace game
