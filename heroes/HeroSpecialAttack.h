// The base of every special attack: a child of a fighting hero of more than one cell that charges
// during waves and, when its button is tapped, fires the effect of its kind.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "battle/DamageSource.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/render/SpriteRenderer.h"
#include "interface/ClipTag.h"

namespace game {

class EnemyPoolable;
class HeroAttackController;
class HeroStatSO;
struct PoolRecipe;

// Charge model: `specialAttackTimestamp` is the game time from which the attack is ready. Between
// waves the missing charge is parked in `lastSpecialAttackCooldown` and the timestamp is rebuilt at
// the next wave start (plus WAVE_START_DELAY), so the charge only runs while a wave does.
//
// Kinds override PerformSpecialAttack and, to create the pools they take from, OnStart (calling
// this class's OnStart first). Everything runs on game time except the button's firing delay.
class HeroSpecialAttack : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Optional("heroSprite", heroSprite);
        w.RequiredFound("attackController", attackController);
        w.RequiredFound("statSO", statSO);
        w.Required("soundEffect", soundEffect, ClipTag::None);
    }
    // Seconds every wave start adds before the charge resumes.
    static constexpr double WAVE_START_DELAY = 2.0;

    // Raised each time it fires. The bot's tally listens, bound to the attack's lifetime.
    engine::Event<HeroSpecialAttack*> SpecialAttackPerformedEvent;

    ClipTag soundEffect = ClipTag::None;  // content: played when it fires

    float damage = 0;
    float cooldown = 0;                    // seconds of charging
    double specialAttackTimestamp = 0;     // game time from which it is ready
    double lastSpecialAttackCooldown = 0;  // charge missing at the last wave end, or the full cooldown
    engine::Ref<engine::SpriteRenderer> heroSprite;        // punched when it fires; may be missing
    engine::Ref<HeroAttackController> attackController;    // among its ancestors
    const HeroStatSO* statSO = nullptr;                    // the hero's type when it was created

    // Takes the hero's controller, sprite and type and works out cooldown and damage from the
    // hero's footprint and merge level. A new special attack starts empty.
    void OnCreate() override;
    // Gets a button on the bar and follows the waves.
    void OnStart() override;
    // A special attack that is enabled again after it was disabled gets its button back.
    void OnEnable() override;
    // Gives up its button and the wave events (also when it or its hero is destroyed).
    void OnDisable() override;

    // The hero has a living target and the charge is full.
    bool CanPerformSpecialAttack() const;
    // Fires when it can, then starts charging again from empty; false when it could not fire.
    bool TryPerformSpecialAttack();
    // Makes the attack ready one full cooldown earlier (the tutorial).
    void SetSpecialAttackAsReady();
    // 1 or more when ready, below 0 right after a wave start. Without a positive cooldown: 1 when
    // ready, else 0.
    float GetCooldownProgress() const;
    const HeroStatSO* GetHeroStatSO() const { return statSO; }

    void OnWaveStarted();
    void OnWaveFinished();

    // The special cooldown of a footprint of `cellCount` cells: each cell beyond the first takes
    // `reduction` (kept within 0..1) of what is left.
    static float ComputeCooldown(float baseCooldown, float reduction, int cellCount);

protected:
    // The kind's effect; called only through TryPerformSpecialAttack.
    virtual void PerformSpecialAttack() = 0;

    // Creates the pool of `recipe` when the scene has none yet. A missing recipe is logged.
    void TryAddPool(const PoolRecipe* recipe) const;
    // The hero's target as the registry knows it, or null when there is no living one.
    EnemyPoolable* GetTargetEnemy() const;
    // The hero's current bullet colour (the colour of this attack's damage numbers).
    glm::vec4 GetBulletColor() const;
    // The hero's source in the damage statistics, typed as the attack was made: the attack's
    // numbers are its type's (a merge replaces the attack). None without a hero.
    DamageSource GetDamageSource();
    // A copy of every enemy in the registry: the kinds hit enemies while walking it, and the death
    // handlers of a lethal hit may query the registry's shared buffer again.
    std::span<EnemyPoolable* const> SnapshotAllEnemies();

private:
    void Register();
    void Unregister();

    bool registered = false;
    engine::TweenHandle punchTween;
    std::vector<EnemyPoolable*> enemySnapshot;
};

}  // namespace game
