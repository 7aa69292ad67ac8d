// Hero attack animation and animation set.
#include "heroes/HeroAnimator.h"

#include "engine/GameObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"

namespace game {

// Connects a hero's events to its animator. OnCreate finds the animator below it and subscribes to
// the attack and merge controllers above it; a shot then plays the attack state, and a merge swaps
// the animation set.
int HeroAnimator::AttackID() {
    static const int id = engine::Animator::StringToHash("Attack");
    return id;
}

void HeroAnimator::OnCreate() {
    animator = gameObject().GetComponentInChildren<engine::Animator>();
    if (HeroAttackController* attack = gameObject().GetComponentInParent<HeroAttackController>())
        attack->AttackPerformedEvent.Subscribe<&HeroAnimator::OnAttackPerformed>(this);
    if (HeroMergeController* merge = gameObject().GetComponentInParent<HeroMergeController>()) {
        merge->HeroMergedEvent.Subscribe<&HeroAnimator::OnHeroMerged>(this);
    }
}

void HeroAnimator::OnAttackPerformed() {
    if (engine::Animator* a = animator.Get()) a->Play(AttackID(), 0, 0.0f);
}

void HeroAnimator::OnHeroMerged(const HeroStatSO* heroStatSO) {
    // A merge that brings no type leaves the current set in place, matching HeroAttackController,
    // which then keeps its statSO.
    if (engine::Animator* a = animator.Get(); a && heroStatSO) a->SetController(heroStatSO->animator);
}

}  // namespace game
