// A hero's merge level and the merge of an equal hero dropped onto it.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "foundation/PoolRecipe.h"

namespace game {

class DraggableObject;
class HeroAttackController;
class HeroMergeFeedback;
class HeroStatSO;

// On the root of every hero, next to its DraggableObject and HeroAttackController.
class HeroMergeController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("mergeInfoTextRecipe", mergeInfoTextRecipe);
        w.RequiredFound("draggable", draggable);
        w.RequiredFound("attackController", attackController);
        w.Optional("feedback", feedback);  // a hero without a body merges unseen
    }
    static constexpr int MAX_MERGE_LEVEL = 3;

    // Raised when the merge level changes, with the type the hero has from then on. Listeners are
    // the hero's own attack controller, animator and level stars, which die with it.
    engine::Event<const HeroStatSO*> HeroMergedEvent;

    // Content: pool of the MergeTextPoolable label. A content record shared by every hero (a
    // recipe's address keys its pool); none merges without a label.
    const PoolRecipe* mergeInfoTextRecipe = nullptr;
    int mergeLevel = 0;
    engine::Ref<DraggableObject> draggable;               // on the same object, taken when created
    engine::Ref<HeroAttackController> attackController;  // on the same object, taken when created
    engine::Ref<HeroMergeFeedback> feedback;             // among its descendants, taken when created

    void OnCreate() override;

    // Whether the dragged hero `mergeTarget` can merge into this one: below the top level, the
    // same level, the same type and the same footprint (a different footprint shows a toast).
    bool CanMerge(DraggableObject* mergeTarget);
    // CanMerge's answer without the toast: for a player weighing moves it has not made.
    bool IsMergeableWith(DraggableObject* mergeTarget);
    // Removes `mergeTarget` from the battle, raises this hero one level and gives it a random
    // available type (its own when the battle has none), then flashes and pops it, shows the label
    // and plays the level-up sound. Callers check CanMerge.
    void Merge(DraggableObject* mergeTarget);
    // Sets the level (clamped to 0..MAX_MERGE_LEVEL) and raises HeroMergedEvent with
    // `targetHeroStatSO` whenever `level` differs from the current one. Used by the resume and the
    // tutorial.
    void SetMergeLevel(int level, const HeroStatSO* targetHeroStatSO);

    // The hero's type: its attack controller's statSO; none without one.
    const HeroStatSO* GetHeroStatSO();

private:
    enum class MergeCheck { Mergeable, Refused, FootprintDiffers };
    MergeCheck CheckMerge(DraggableObject* mergeTarget);
    DraggableObject* Draggable();
    HeroAttackController* AttackController();
    HeroMergeFeedback* Feedback();
};

}  // namespace game
