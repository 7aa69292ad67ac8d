// Hero damage, shot interval, targeting and shooting.
#include "heroes/HeroAttackController.h"

#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/DamageStatistics.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "foundation/PoolingManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridController.h"
#include "heroes/HeroAnimator.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroOrientationController.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/HeroStatSO.h"

namespace game {

// Turns a hero's type, footprint and merge level into damage and a shot interval, and fires at one
// enemy at a time while a wave is active. The component starts disabled; the first placement on an
// attackable grid enables it and sets up its special attack. From then on each update keeps or
// picks a target, waits out the interval and shoots. A merge recomputes the numbers and replaces
// the special attack. Bullets carry damageSource, which ties their damage to the hero's row in the
// statistics.
void HeroAttackController::OnCreate() {
    draggable = GetComponent<DraggableObject>();
    orientationController = GetComponent<HeroOrientationController>();
    mergeController = GetComponent<HeroMergeController>();
    if (!statSO) engine::Log::Error("HeroAttackController | " + gameObject().name() + " has no hero type; it never fires");
    UpdateStats();

    if (DraggableObject* d = draggable.Get()) d->ObjectPlacedEvent.Subscribe<&HeroAttackController::OnObjectPlaced>(this);
    if (HeroMergeController* m = mergeController.Get()) {
        m->HeroMergedEvent.Subscribe<&HeroAttackController::OnHeroMerged>(this);
    }
    // A hero does nothing until it stands on an attackable grid.
    SetEnabled(false);
}

void HeroAttackController::UpdateStats() {
    const glm::ivec2 gridSize = draggable ? draggable->gridSize : glm::ivec2(1, 1);
    const int mergeLevel = mergeController ? mergeController->mergeLevel : 0;
    damage = statSO ? statSO->GetDamage(gridSize, mergeLevel) : 0.0f;
    // An infinite interval stands for a hero without a type, and OnUpdate tests for it before
    // firing, which also keeps Shoot from reading a null statSO.
    cooldown = statSO ? statSO->GetAttackCooldown(mergeLevel) : std::numeric_limits<float>::infinity();
    damageSource.heroType = statSO;
    // The level is narrowed to eight bits, so it has to stay at 127 or below.
    damageSource.mergeLevel = static_cast<int8_t>(mergeLevel);
    // Only a hero that already owns a row is reported here; the others send their type and level
    // when GetDamageSource claims one.
    if (hasStatisticsRow)
        if (DamageStatistics* stats = DamageStatistics::Instance()) stats->UpdateHero(damageSource);
}

// Claims the row on the first request, such as the first shot, so a hero that never asks takes
// none. Only slot and generation are copied from the new row, because type and level are already
// kept by UpdateStats. With no DamageStatistics in the scene the source is returned unregistered,
// and the next call tries again.
const DamageSource& HeroAttackController::GetDamageSource() {
    if (!hasStatisticsRow) {
        if (DamageStatistics* stats = DamageStatistics::Instance()) {
            const DamageSource row = stats->RegisterHero();
            hasStatisticsRow = true;
            damageSource.heroSlot = row.heroSlot;
            damageSource.generation = row.generation;
            stats->UpdateHero(damageSource);
        }
    }
    return damageSource;
}

void HeroAttackController::OnDestroy() {
    if (!hasStatisticsRow) return;
    if (DamageStatistics* stats = DamageStatistics::Instance()) stats->ReleaseHero(damageSource);
    hasStatisticsRow = false;
}

EnemyUnit* HeroAttackController::GetTarget() const {
    EnemyUnit* unit = target.Get();
    return unit && unit->IsAlive() ? unit : nullptr;
}

void HeroAttackController::OnObjectPlaced(DraggableObject*) {
    DraggableObject* d = draggable.Get();
    const GridController* grid = d ? d->GetPlacedGrid() : nullptr;
    if (!grid || !grid->attackableGrid) return;
    // From here on the hero fights for the rest of the battle, wherever it is moved.
    d->ObjectPlacedEvent.Unsubscribe<&HeroAttackController::OnObjectPlaced>(this);
    // Enabling has to come first, since SetUpSpecialAttack returns at once on a disabled
    // component.
    SetEnabled(true);
    SetUpSpecialAttack();
}

void HeroAttackController::OnHeroMerged(const HeroStatSO* heroStatSO) {
    // A merge with no type to draw from keeps the current one (its level still rises).
    if (heroStatSO) statSO = heroStatSO;
    // Runs after the type is swapped, so damage and interval come from the new type at the level
    // the merge controller holds now.
    UpdateStats();
    if (HeroSpecialAttack* special = currentSpecialAttack.Get()) engine::Destroy(&special->gameObject());
    // Cleared by hand because the setup below may return without making a new attack, and the old
    // one must not stay referenced.
    currentSpecialAttack = nullptr;
    SetUpSpecialAttack();
}

void HeroAttackController::SetUpSpecialAttack() {
    // A hero merged before it reaches an attackable grid leaves here; its first placement there
    // does the setup with the merged type.
    if (!enabled() || !statSO) return;
    if (PoolingManager* pools = PoolingManager::Instance()) {
        // The pool belongs to the bullet recipe, so heroes sharing a recipe share one pool and
        // only the first creates it.
        if (!pools->HasPool(statSO->bulletRecipe)) pools->CreatePool(statSO->bulletRecipe, nullptr);
    }
    if (!statSO->specialAttackTemplate) return;
    const glm::ivec2 gridSize = draggable ? draggable->gridSize : glm::ivec2(1, 1);
    // Heroes of a single cell have no special attack.
    if (gridSize.x * gridSize.y <= 1) return;
    engine::GameObject& instance = engine::Instantiate(*statSO->specialAttackTemplate, &transform());
    currentSpecialAttack = instance.GetComponentInChildren<HeroSpecialAttack>(true);
    if (!currentSpecialAttack) {
        engine::Log::Error("HeroAttackController | Special attack template '" + statSO->specialAttackTemplate->name +
                           "' has no HeroSpecialAttack");
        engine::Destroy(&instance);
    }
}

// Asks the enemy path for a candidate by the type's rule, with random choice for any value not
// named. A candidate without a living unit gives no target, and OnUpdate asks again on its next
// run.
EnemyUnit* HeroAttackController::FindTarget() const {
    const EnemyPathManager* path = EnemyPathManager::Instance();
    if (!path || !statSO) return nullptr;
    EnemyPoolable* enemy = nullptr;
    switch (statSO->targetingType) {
        case TargetingType::Foremost: enemy = path->GetForemostEnemy(); break;
        case TargetingType::HighestHp: enemy = path->GetHighestHpEnemy(); break;
        default: enemy = path->GetRandomEnemy(); break;
    }
    EnemyUnit* unit = enemy ? enemy->unit.Get() : nullptr;
    return unit && unit->IsAlive() ? unit : nullptr;
}

void HeroAttackController::OnUpdate() {
    const WaveManager* waves = WaveManager::Instance();
    if (!waves || !waves->waveIsActive) {
        // Dropping the target between waves makes the next wave start with a fresh choice.
        target = nullptr;
        return;
    }
    // The rule picks a new target only when the old one is gone.
    if (!GetTarget()) target = FindTarget();
    EnemyUnit* enemy = target.Get();
    if (!enemy) return;

    const float now = static_cast<float>(engine::Time::time());
    // A type without a positive shot rate holds fire (its interval is infinite), also at first.
    if (now < attackTimestamp || !std::isfinite(cooldown)) return;
    Shoot(*enemy);
    // The interval counts from the frame that fired: a shot at 10.0 with an interval of 0.5 allows
    // the next in the first update at 10.5 or later, and time lost to a slow frame is not made up.
    attackTimestamp = now + cooldown;
    AttackPerformedEvent.Raise();
}

void HeroAttackController::Shoot(EnemyUnit& enemy) {
    const HeroOrientationController* orientation = orientationController.Get();
    // The bullet starts ahead of the hero by its current facing vector, or at the hero's own
    // position when there is no orientation controller.
    const glm::vec3 muzzle = transform().position() + (orientation ? orientation->forward.currentValue : glm::vec3(0.0f));
    HeroBullet* bullet = statSO->bulletRecipe.Request<HeroBullet>(muzzle, glm::quat(1, 0, 0, 0));
    if (!bullet) return;
    // Ordinary shots show white damage numbers and never bounce.
    bullet->InitializeBullet(&enemy, damage, statSO->bulletSpeed, glm::vec4(1.0f), 0, GetDamageSource());
    bullet->SetColor(statSO->bulletColor);
}

void HeroAttackController::DeclareWiring(engine::Wiring& w) const {
    w.Required("statSO", statSO);
    w.RequiredFound("draggable", draggable);
    w.RequiredFound("orientationController", orientationController);
    w.RequiredFound("mergeController", mergeController);
    w.Optional("currentSpecialAttack", currentSpecialAttack);
    w.RequiredBelow<HeroAnimator>(gameObject());  // plays the attack and swaps the look on a merge
}

}  // namespace game
