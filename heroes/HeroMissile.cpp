// Lobbed shell flight and landing damage.
#include "heroes/HeroMissile.h"

#include "battle/DamageCounterManager.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TweenShortcuts.h"
#include "interface/GlobalAudioManager.h"

namespace game {

namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void HeroMissile::OnCreate() {
    StandardPoolable::OnCreate();
    if (engine::Transform* body = mesh.Get()) {
        initialMeshScale = body->localScale().x;
        meshRenderer = body->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    }
}

void HeroMissile::InitializeMissile(float newDamage, EnemyPoolable* target, const glm::vec4& newDamageColor,
                                    const DamageSource& newSource) {
    isMarkedToBeDestroyed = false;
    if (engine::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(true);
    damage = newDamage;
    damageColor = newDamageColor;
    source = newSource;

    // A copy reused from the pool may still hold the last tweens of its previous flight.
    engine::KillTweens(&transform());
    engine::Transform* body = mesh.Get();
    if (body) {
        engine::KillTweens(body);
        body->SetLocalScale(glm::vec3(initialMeshScale));
        engine::TweenScale(*body, 2.0f * initialMeshScale, targetReachDuration);
    }

    // The landing point is fixed at launch: the shell does not follow the enemy.
    const glm::vec3 landing = (target ? target->LastPosition() : transform().position()) + glm::vec3(0.0f, 1.0f, 0.0f);
    engine::TweenPosition(transform(), landing, targetReachDuration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { DealAreaDamage(); });

    if (body && jumpAmount > 0) {
        const float half = targetReachDuration * 0.5f;
        engine::TweenLocalPositionZ(*body, body->localPosition().z + jumpAmount, half).OnComplete([body, half] {
            engine::TweenLocalPosition(*body, glm::vec3(0.0f), half).SetEase(engine::Ease::InCubic);
        });
    }
}

void HeroMissile::DealAreaDamage() {
    if (EnemyPathManager* path = EnemyPathManager::Instance()) {
        const auto inRange = path->GetClosestEnemiesInRange(transform().position(), damageRadius, false);
        // Sized once for the fullest registry, so a landing never allocates while the missile is reused.
        hitEnemies.reserve(static_cast<size_t>(EnemyPathManager::MAX_BUFFER_SIZE));
        hitEnemies.assign(inRange.begin(), inRange.end());
        DamageCounterManager* counter = DamageCounterManager::Instance();
        for (EnemyPoolable* enemy : hitEnemies) {
            EnemyUnit* unit = enemy->unit.Get();
            // A death handler may have ended the battle around the rest; skip what no longer lives.
            if (!unit || !unit->IsAlive()) continue;
            const glm::vec3 hitPos = enemy->LastPosition();
            unit->TakeDamage(damage, source);
            if (counter) counter->Show(damage, hitPos, damageColor, 1);
        }
        hitEnemies.clear();
    }
    if (engine::MeshRenderer* r = meshRenderer.Get()) r->SetEnabled(false);
    if (engine::ParticleEffect* fx = explosionFX.Get()) fx->Play(true);
    isMarkedToBeDestroyed = true;
    disposeTimestamp = Now() + DISPOSE_DELAY;
    if (hitSound != ClipTag::None) GlobalAudioManager::PlayIfPresent(hitSound);
}

void HeroMissile::OnUpdate() {
    if (isMarkedToBeDestroyed && Now() > disposeTimestamp) Dispose();
}

}  // namespace game
