// Special attack charge, readiness and firing.
#include "heroes/HeroSpecialAttack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/EnemyPathManager.h"
#include "battle/EnemyUnit.h"
#include "battle/WaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TweenShortcuts.h"
#include "foundation/PoolingManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroSpecialAttackLister.h"
#include "heroes/HeroStatSO.h"
#include "interface/GlobalAudioManager.h"

namespace game {

namespace {
constexpr float FIRE_PUNCH = 0.5f;
constexpr float FIRE_PUNCH_SECONDS = 0.5f;
}  // namespace

// A footprint of 4 cells with a base of 20 seconds and a reduction of 0.1 steps through 20, 18,
// 16.2 and 14.58. A hero of one cell never enters the loop and keeps the base value.
float HeroSpecialAttack::ComputeCooldown(float baseCooldown, float reduction, int cellCount) {
    // A reduction above 1 would turn the cooldown negative, a negative one would grow it: keep it
    // a fraction. NaN counts as no reduction.
    const float r = reduction > 0.0f ? std::min(reduction, 1.0f) : 0.0f;
    float c = baseCooldown;
    for (int i = 1; i < cellCount; ++i) {
        const float next = c - r * c;
        if (next == c) break;  // nothing left to take (no reduction, or nothing left)
        c = next;
    }
    return c;
}

void HeroSpecialAttack::OnCreate() {
    // Leaving early keeps cooldown and damage at 0. The attack can't fire in that state, because
    // CanPerformSpecialAttack asks for the controller first.
    HeroAttackController* controller = gameObject().GetComponentInParent<HeroAttackController>();
    attackController = controller;
    if (!controller) {
        engine::Log::Error("HeroSpecialAttack | " + gameObject().name() + " is not below a hero's HeroAttackController");
        return;
    }
    heroSprite = controller->gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    statSO = controller->statSO;
    if (!statSO) {
        engine::Log::Error("HeroSpecialAttack | The hero of " + gameObject().name() + " has no type");
        return;
    }

    const DraggableObject* draggable = gameObject().GetComponentInParent<DraggableObject>();
    // Without a DraggableObject the hero counts as a single cell, so the footprint gives neither a
    // shorter cooldown nor extra damage.
    const glm::ivec2 gridSize = draggable ? draggable->gridSize : glm::ivec2(1, 1);
    const HeroMergeController* merge = gameObject().GetComponentInParent<HeroMergeController>();
    const int mergeLevel = merge ? merge->mergeLevel : 0;

    cooldown = ComputeCooldown(statSO->specialAttackCooldown, statSO->sizeSpecialCooldownReduction,
                               gridSize.x * gridSize.y);
    // Worked out once, from the merge level at this moment; later changes to the hero don't reach
    // it. With a card-scaled damage of 10, a size bonus of 0.5 on 2 cells, a merge bonus of 0.2 at
    // merge level 1 and a special rate of 5, this is 10 * 1.5 * 1.2 * 5 = 90.
    damage = statSO->GetDamage(gridSize, mergeLevel) * statSO->specialAttackDamageRate;
    // Both charge values are set because the attack can be created during a wave or between two.
    // During a wave the timestamp counts down straight away; between waves OnWaveStarted replaces
    // it, using the full cooldown parked below.
    specialAttackTimestamp = engine::Time::time() + cooldown;
    lastSpecialAttackCooldown = cooldown;
}

void HeroSpecialAttack::OnStart() { Register(); }

// An enable that comes before OnStart is left to OnStart, so registration happens after OnCreate
// has filled in the type that the button reads.
void HeroSpecialAttack::OnEnable() {
    if (HasStarted()) Register();
}

void HeroSpecialAttack::OnDisable() { Unregister(); }

// Reached from both OnStart and OnEnable. The flag keeps a second call from adding another button
// and subscribing to the wave events twice.
void HeroSpecialAttack::Register() {
    if (registered) return;
    registered = true;
    if (HeroSpecialAttackLister* lister = HeroSpecialAttackLister::Instance()) lister->AddSpecialAttack(this);
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Subscribe<&HeroSpecialAttack::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Subscribe<&HeroSpecialAttack::OnWaveFinished>(this);
    }
}

void HeroSpecialAttack::Unregister() {
    if (!registered) return;
    registered = false;
    // At scene teardown either manager may already be gone.
    if (HeroSpecialAttackLister* lister = HeroSpecialAttackLister::Instance()) lister->RemoveSpecialAttack(this);
    if (WaveManager* waves = WaveManager::Instance()) {
        waves->WaveStartedEvent.Unsubscribe<&HeroSpecialAttack::OnWaveStarted>(this);
        waves->WaveFinishedEvent.Unsubscribe<&HeroSpecialAttack::OnWaveFinished>(this);
    }
}

// An attack ready at 130 in a wave that ends at 118 parks 12 seconds. One that was ready since 130
// when the wave ends at 135 parks -5, so waiting time beyond full charge is carried over as well.
void HeroSpecialAttack::OnWaveFinished() {
    lastSpecialAttackCooldown = specialAttackTimestamp - engine::Time::time();
}

void HeroSpecialAttack::OnWaveStarted() {
    // With 12 seconds parked, a wave starting at 200 makes the attack ready at 214. With -5 parked
    // the result is 197, which is already past, so the attack is ready at once despite the start
    // delay.
    specialAttackTimestamp = engine::Time::time() + lastSpecialAttackCooldown + WAVE_START_DELAY;
}

// The button asks this on the tap to choose between firing and shaking, and
// TryPerformSpecialAttack asks again after the firing delay, when the answer may have changed.
bool HeroSpecialAttack::CanPerformSpecialAttack() const {
    const HeroAttackController* controller = attackController.Get();
    // A target that died earlier this frame is no target: it may already be back in its pool.
    if (!controller || !controller->GetTarget()) return false;
    return engine::Time::time() >= specialAttackTimestamp;
}

bool HeroSpecialAttack::TryPerformSpecialAttack() {
    if (!CanPerformSpecialAttack()) return false;
    PerformSpecialAttack();
    // The effect runs before the charge is reset, so PerformSpecialAttack still sees the old
    // timestamp.
    specialAttackTimestamp = engine::Time::time() + cooldown;
    // The parked value must be reset too: if the firing delay ends after the wave did,
    // OnWaveStarted would otherwise rebuild the timestamp from the old remainder and hand the
    // spent charge back.
    lastSpecialAttackCooldown = cooldown;
    if (engine::SpriteRenderer* sprite = heroSprite.Get()) {
        // A punch still running would make the next one rest at a swollen scale.
        punchTween.Kill(true);
        punchTween = engine::PunchScale(sprite->transform(), glm::vec3(FIRE_PUNCH), FIRE_PUNCH_SECONDS, 0, 0.0f);
    }
    GlobalAudioManager::PlayIfPresent(soundEffect);
    // Raised last, so listeners find the attack already charging again.
    SpecialAttackPerformedEvent.Raise(this);
    return true;
}

// With a cooldown of 20, an attack due at 115 becomes due at 95. Right after a wave start at 100
// an empty attack is due at 122, and this moves it to 102: the start delay still has to pass.
void HeroSpecialAttack::SetSpecialAttackAsReady() { specialAttackTimestamp -= cooldown; }

float HeroSpecialAttack::GetCooldownProgress() const {
    const double now = engine::Time::time();
    // No charging time (or an endless one) has no fraction to show: full or empty.
    if (!(cooldown > 0.0f) || !std::isfinite(cooldown)) return now >= specialAttackTimestamp ? 1.0f : 0.0f;
    // With a cooldown of 20 and 5 seconds to go this gives 0.75; with 22 to go, just after a wave
    // start, -0.1. The result isn't clamped, so callers should compare with >= 1 rather than == 1.
    return static_cast<float>(1.0 - (specialAttackTimestamp - now) / cooldown);
}

// Attacks sharing a recipe can each call this: the HasPool check leaves an existing pool alone.
void HeroSpecialAttack::TryAddPool(const PoolRecipe* recipe) const {
    if (!recipe) {
        engine::Log::Error("HeroSpecialAttack | " + gameObject().name() + " has no pool recipe");
        return;
    }
    PoolingManager* pools = PoolingManager::Instance();
    if (pools && !pools->HasPool(*recipe)) pools->CreatePool(*recipe, nullptr);
}

EnemyPoolable* HeroSpecialAttack::GetTargetEnemy() const {
    const HeroAttackController* controller = attackController.Get();
    EnemyUnit* unit = controller ? controller->GetTarget() : nullptr;
    return unit ? unit->poolable.Get() : nullptr;
}

// The controller's present type comes first, then the type kept at creation, and white when
// neither exists.
glm::vec4 HeroSpecialAttack::GetBulletColor() const {
    const HeroAttackController* controller = attackController.Get();
    const HeroStatSO* type = controller && controller->statSO ? controller->statSO : statSO;
    return type ? type->bulletColor : glm::vec4(1.0f);
}

DamageSource HeroSpecialAttack::GetDamageSource() {
    HeroAttackController* controller = attackController.Get();
    if (!controller) return DamageSource{};
    DamageSource source = controller->GetDamageSource();
    if (statSO) source.heroType = statSO;
    return source;
}

// The returned span views enemySnapshot, so the next call on this attack overwrites what an
// earlier span shows. Without an EnemyPathManager it is empty.
std::span<EnemyPoolable* const> HeroSpecialAttack::SnapshotAllEnemies() {
    enemySnapshot.clear();
    // Sized once for the fullest registry, so firing never allocates as the field grows.
    enemySnapshot.reserve(static_cast<size_t>(EnemyPathManager::MAX_BUFFER_SIZE));
    if (EnemyPathManager* path = EnemyPathManager::Instance()) {
        const auto all = path->GetAllEnemies();
        enemySnapshot.assign(all.begin(), all.end());
    }
    return enemySnapshot;
}

}  // namespace game
