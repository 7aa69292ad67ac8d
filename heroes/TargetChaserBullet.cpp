// Chaser streak: attach, delayed single hit, return.
#include "heroes/TargetChaserBullet.h"

#include "battle/DamageCounterManager.h"
#include "battle/EnemyMovementController.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace game {

namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void TargetChaserBullet::OnCreate() {
    StandardPoolable::OnCreate();
    PoolReturnEvent.Subscribe<&TargetChaserBullet::OnPoolReturn>(this);
}

void TargetChaserBullet::SetTarget(EnemyPoolable* target, const glm::vec3& originPos, float newDamage,
                                   const glm::vec4& newDamageColor, const DamageSource& newSource) {
    EnemyUnit* unit = target ? target->unit.Get() : nullptr;
    if (!unit) {
        engine::Log::Error("TargetChaserBullet | SetTarget without an enemy; returned to the pool");
        Dispose();
        return;
    }
    transform().SetParent(&target->transform());
    transform().SetLocalPosition(glm::vec3(0.0f));
    if (engine::ParticleEffect* fx = bulletFX.Get()) fx->shape.position = originPos - transform().position();

    damageColor = newDamageColor;
    damage = newDamage;
    source = newSource;
    damageTimer = damageDelay;
    disposeTimestamp = Now() + (bulletFX ? bulletFX->main.duration : 0.0f);

    // A chaser re-aimed before its return must not keep listening to its old enemy.
    if (EnemyUnit* old = targetEnemy.Get()) old->DeathEvent.Unsubscribe<&TargetChaserBullet::OnTargetDeath>(this);
    targetEnemy = unit;
    unit->DeathEvent.Subscribe<&TargetChaserBullet::OnTargetDeath>(this);
}

void TargetChaserBullet::OnUpdate() {
    if (Now() > disposeTimestamp) Dispose();  // this frame's damage step still runs
    if (damageTimer > 0) {
        damageTimer -= engine::Time::deltaTime();
        if (damageTimer <= 0) {
            if (EnemyUnit* enemy = targetEnemy.Get()) {
                const EnemyPoolable* poolable = enemy->poolable.Get();
                const EnemyMovementController* movement = poolable ? poolable->movement.Get() : nullptr;
                const glm::vec3 hitPos = movement ? movement->lastPos : enemy->transform().position();
                enemy->TakeDamage(damage, source);
                if (DamageCounterManager* counter = DamageCounterManager::Instance())
                    counter->Show(damage, hitPos, damageColor, 1);
            }
        }
    }
}

void TargetChaserBullet::OnTargetDeath(EnemyUnit*) { Dispose(); }

void TargetChaserBullet::OnPoolReturn(StandardPoolable*) {
    if (EnemyUnit* enemy = targetEnemy.Get()) enemy->DeathEvent.Unsubscribe<&TargetChaserBullet::OnTargetDeath>(this);
    // A pool without a parent node would leave the idle chaser inside the enemy, which goes back
    // to its own pool and is handed out again with it.
    if (!poolParent) transform().SetParent(nullptr);
}

}  // namespace game
