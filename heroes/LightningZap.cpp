// Lightning chain.
#include "heroes/LightningZap.h"

#include <cmath>
#include <limits>

#include "battle/DamageCounterManager.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {

namespace {
constexpr float LINK_HEIGHT = 1.0f;
constexpr float MIN_LINK_LENGTH = 1e-5f;

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }
}  // namespace

void LightningZap::OnCreate() {
    std::vector<engine::ParticleEffect*> effects;
    gameObject().GetComponentsInChildren<engine::ParticleEffect>(effects, true);
    zapEffects.assign(effects.begin(), effects.end());
    // One slot per effect keeps targets[i] paired with zapEffects[i]; ZapRoutine indexes both with
    // the same i.
    targets.resize(zapEffects.size());
}

void LightningZap::InitializeZap(float newDamage, const glm::vec4& newDamageColor, const DamageSource& newSource) {
    // A chain still running from an earlier call would strike the new targets and dispose of the
    // zap too early.
    StopRoutine(zapRoutine);
    damage = newDamage;
    damageColor = newDamageColor;
    source = newSource;
    // A short chain fills only the first slots: with five effects and two enemies, slots 2 to 4
    // must be empty for ZapRoutine to stop there.
    for (auto& target : targets) target.Reset();
    if (zapEffects.empty()) {
        Dispose();
        return;
    }

    if (EnemyPathManager* path = EnemyPathManager::Instance()) {
        const auto enemies =
            path->GetClosestEnemiesInRange(transform().position(), std::numeric_limits<float>::infinity(), true);
        glm::vec2 from = Ground(transform().position());
        for (size_t j = 0; j < enemies.size() && j < zapEffects.size(); ++j) {
            EnemyPoolable* enemy = enemies[j];
            const EnemyMovementController* movement = enemy->movement.Get();
            // Without a movement controller the link has no length, so PlaceLink skips it and the
            // next link starts from the same point.
            const glm::vec2 to = movement ? Ground(movement->lastPos) : from;
            targets[j] = enemy;
            PlaceLink(j, from, to);
            from = to;
        }
    }
    zapRoutine = StartRoutine(ZapRoutine());
}

void LightningZap::PlaceLink(size_t index, glm::vec2 from, glm::vec2 to) {
    engine::ParticleEffect* effect = zapEffects[index].Get();
    if (!effect) return;
    const glm::vec2 delta = from - to;
    const float d = glm::length(delta);
    // Negated so that a NaN length is rejected too; this also guards the division by d below.
    if (!(d > MIN_LINK_LENGTH) || !std::isfinite(d)) return;
    engine::Transform& t = effect->transform();
    t.SetPosition({from.x, LINK_HEIGHT, from.y});
    const glm::vec3 scale = t.localScale();
    // Only y is stretched, to half the distance: a gap of 6 gives a scale of 3.
    t.SetLocalScale({scale.x, d * 0.5f, scale.z});
    t.SetRotation(engine::LookRotation(glm::vec3(delta.x, 0.0f, delta.y) / d, glm::vec3(0.0f, 1.0f, 0.0f)));
}

engine::Routine LightningZap::ZapRoutine() {
    for (size_t i = 0; i < targets.size(); ++i) {
        EnemyPoolable* enemy = targets[i].Get();
        // An empty slot ends the chain, whereas a dead enemy only goes unstruck: its link still
        // plays and its delay still passes.
        if (!enemy) break;
        EnemyUnit* unit = enemy->unit.Get();
        if (unit && unit->IsAlive()) {
            const EnemyMovementController* movement = enemy->movement.Get();
            // Read before the hit, which may kill the enemy, so the number appears where it stood.
            const glm::vec3 at = movement ? movement->lastPos : enemy->transform().position();
            unit->TakeDamage(damage, source);
            if (DamageCounterManager* counter = DamageCounterManager::Instance()) counter->Show(damage, at, damageColor);
        }
        if (engine::ParticleEffect* effect = zapEffects[i].Get()) effect->Play(false);
        co_await engine::WaitSeconds(damageDelay);
    }
    // One extra delay follows the last strike's own: three enemies at 0.1 s are struck at about 0,
    // 0.1 and 0.2 s, and the zap returns at about 0.4 s.
    co_await engine::WaitSeconds(damageDelay);
    Dispose();
}

}  // namespace game
