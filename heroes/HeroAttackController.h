// A hero's fighting: its damage and shot interval from its type, footprint and merge level, the
// choice of a target among the enemies on the paths, and one bullet per interval while a wave runs.
#pragma once

#include "battle/DamageSource.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace game {

class DraggableObject;
class EnemyUnit;
class HeroMergeController;
class HeroOrientationController;
class HeroSpecialAttack;
class HeroStatSO;

// On the root of every hero, next to its DraggableObject, HeroMergeController and
// HeroOrientationController. Disabled from creation until the hero first stands on an attackable
// grid; enabled for the rest of the battle from then on.
class HeroAttackController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override;
    // Raised after every shot. The hero's own HeroAnimator listens; it lives on a child.
    engine::Event<> AttackPerformedEvent;

    const HeroStatSO* statSO = nullptr;  // content: the hero's current type; a merge replaces it
    float damage = 0;                    // per bullet
    float cooldown = 0;                  // seconds between shots; +infinity never fires
    float attackTimestamp = 0;           // game time from which the next shot is allowed
    engine::Ref<DraggableObject> draggable;
    engine::Ref<HeroOrientationController> orientationController;
    engine::Ref<HeroMergeController> mergeController;
    engine::Ref<HeroSpecialAttack> currentSpecialAttack;  // a child of the hero, or none
    // The current target, kept until it dies or the wave ends. Read by the orientation controller
    // and the special attack.
    engine::Ref<EnemyUnit> target;

    void OnCreate() override;
    void OnUpdate() override;
    // Frees the hero's row of the damage statistics.
    void OnDestroy() override;

    float GetDamage() const { return damage; }
    float GetAttackCooldown() const { return cooldown; }
    DraggableObject* GetDraggable() const { return draggable.Get(); }
    HeroMergeController* GetMergeController() const { return mergeController.Get(); }
    // Null when there is none or it has died.
    EnemyUnit* GetTarget() const;
    // What every hit of this hero (its shots and its special attack's) is recorded under: its row
    // of the damage statistics, taken at the first call while the scene has them, with the current
    // type and merge level.
    const DamageSource& GetDamageSource();

    // The hero's ObjectPlacedEvent: the first placement on an attackable grid starts the fight.
    void OnObjectPlaced(DraggableObject* placed);
    // The hero's HeroMergedEvent: new type, numbers and special attack.
    void OnHeroMerged(const HeroStatSO* heroStatSO);
    // Creates the bullet pool of the type and, for heroes of more than one cell whose type has
    // one, the special attack. Nothing while the controller is disabled.
    void SetUpSpecialAttack();

private:
    void UpdateStats();
    DamageSource damageSource;
    bool hasStatisticsRow = false;
    EnemyUnit* FindTarget() const;
    void Shoot(EnemyUnit& enemy);
};

}  // namespace game
