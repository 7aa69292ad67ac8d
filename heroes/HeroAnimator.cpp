// Hero attack animation and animation set.
#include "heroes/HeroAnimator.h"

#include "engine/GameObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"

namespace game {

namespace {

// HeroMergeController gets its merge event with the merging work; until then a hero never
// changes type and there is nothing to subscribe to.
template <class Merge, class Subscribe>
void SubscribeToMerges(Merge& merge, Subscribe&& subscribe) {
    if constexpr (requires { merge.HeroMergedEvent; }) subscribe(merge.HeroMergedEvent);
}

}  // namespace

int HeroAnimator::AttackID() {
    static const int id = engine::Animator::StringToHash("Attack");
    return id;
}

void HeroAnimator::OnCreate() {
    animator = gameObject().GetComponentInChildren<engine::Animator>();
    if (HeroAttackController* attack = gameObject().GetComponentInParent<HeroAttackController>())
        attack->AttackPerformedEvent.Subscribe<&HeroAnimator::OnAttackPerformed>(this);
    if (HeroMergeController* merge = gameObject().GetComponentInParent<HeroMergeController>()) {
        SubscribeToMerges(*merge, [this](auto& event) { event.template Subscribe<&HeroAnimator::OnHeroMerged>(this); });
    }
}

void HeroAnimator::OnAttackPerformed() {
    if (engine::Animator* a = animator.Get()) a->Play(AttackID(), 0, 0.0f);
}

void HeroAnimator::OnHeroMerged(const HeroStatSO* heroStatSO) {
    if (engine::Animator* a = animator.Get(); a && heroStatSO) a->SetController(heroStatSO->animator);
}

}  // namespace game
