// Hero merging.
#include "heroes/HeroMergeController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "foundation/PoolingManager.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeFeedback.h"
#include "heroes/MergeTextPoolable.h"
#include "interface/GlobalAudioManager.h"
#include "interface/ToastMessagePopup.h"

namespace game {

namespace {
// Decides whether two heroes may merge and carries the merge out. CanMerge compares level, type
// and footprint without changing either hero; Merge then removes the dropped hero, raises the
// level and announces the resulting type through HeroMergedEvent. The type itself is not stored
// here but read from the attack controller's statSO, so this class changes it only by raising that
// event.
const HeroStatSO* TypeOf(const DraggableObject& hero) {
    const HeroAttackController* attack = hero.GetComponent<HeroAttackController>();
    return attack ? attack->statSO : nullptr;
}
}  // namespace

void HeroMergeController::OnCreate() {
    draggable = GetComponent<DraggableObject>();
    attackController = GetComponent<HeroAttackController>();
    feedback = gameObject().GetComponentInChildren<HeroMergeFeedback>();
}

// Components added one by one outside a build run their creation step before their neighbours
// exist, so a missing neighbour is looked up again.
DraggableObject* HeroMergeController::Draggable() {
    if (!draggable) draggable = GetComponent<DraggableObject>();
    return draggable.Get();
}

HeroAttackController* HeroMergeController::AttackController() {
    if (!attackController) attackController = GetComponent<HeroAttackController>();
    return attackController.Get();
}

HeroMergeFeedback* HeroMergeController::Feedback() {
    if (!feedback) feedback = gameObject().GetComponentInChildren<HeroMergeFeedback>();
    return feedback.Get();
}

const HeroStatSO* HeroMergeController::GetHeroStatSO() {
    const HeroAttackController* attack = AttackController();
    return attack ? attack->statSO : nullptr;
}

HeroMergeController::MergeCheck HeroMergeController::CheckMerge(DraggableObject* mergeTarget) {
    const DraggableObject* self = Draggable();
    if (!mergeTarget || mergeTarget == self || mergeLevel >= MAX_MERGE_LEVEL) return MergeCheck::Refused;
    const HeroMergeController* other = mergeTarget->GetMergeController();
    if (!other || other->mergeLevel != mergeLevel) return MergeCheck::Refused;
    if (TypeOf(*mergeTarget) != GetHeroStatSO()) return MergeCheck::Refused;
    return self && self->gridSize == mergeTarget->gridSize ? MergeCheck::Mergeable : MergeCheck::FootprintDiffers;
}

bool HeroMergeController::CanMerge(DraggableObject* mergeTarget) {
    const MergeCheck check = CheckMerge(mergeTarget);
    if (check == MergeCheck::FootprintDiffers)
        if (ToastMessagePopup* toast = ToastMessagePopup::Instance())
            toast->ShowMessage("Heroes need to have the same grid type to be merged", 3.0f);
    return check == MergeCheck::Mergeable;
}

bool HeroMergeController::IsMergeableWith(DraggableObject* mergeTarget) {
    return CheckMerge(mergeTarget) == MergeCheck::Mergeable;
}

void HeroMergeController::Merge(DraggableObject* mergeTarget) {
    if (!mergeTarget || mergeTarget == Draggable()) return;
    BackpackManager* backpack = BackpackManager::Instance();
    if (backpack) backpack->RemoveHero(mergeTarget);
    const HeroStatSO* drawn = backpack ? backpack->GetRandomHeroStatSO() : nullptr;
    // With no hero to draw from, the hero keeps its type and still rises a level.
    const HeroStatSO* mergedHero = drawn ? drawn : GetHeroStatSO();
    mergeLevel = std::min(mergeLevel + 1, MAX_MERGE_LEVEL);
    HeroMergedEvent.Raise(mergedHero);

    if (HeroMergeFeedback* fx = Feedback()) fx->Play();
    DraggableObject* self = Draggable();
    if (self && mergeInfoTextRecipe)
        if (MergeTextPoolable* label = mergeInfoTextRecipe->Request<MergeTextPoolable>())
            label->Show(mergedHero, self->gridSize, self->GetPlacedPos());
    GlobalAudioManager::PlayIfPresent(ClipTag::HeroLevelUp);
}

void HeroMergeController::SetMergeLevel(int level, const HeroStatSO* targetHeroStatSO) {
    // Any other level counts, even one that clamps to the current level: the event still gives the
    // hero the target type (a resumed hero at the top level keeps its saved type that way).
    if (level == mergeLevel) return;
    mergeLevel = std::clamp(level, 0, MAX_MERGE_LEVEL);
    HeroMergedEvent.Raise(targetHeroStatSO);
}

}  // namespace game
