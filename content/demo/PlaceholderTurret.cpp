// Placeholder damage source.
#include "content/demo/PlaceholderTurret.h"

#include "battle/DamageCounterManager.h"
#include "battle/EnemyPathManager.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

namespace {
constexpr float NUMBER_HEIGHT = 1.5f;  // above the enemy's feet
}

void PlaceholderTurret::OnUpdate() {
    cooldown -= engine::Time::deltaTime();
    EnemyPathManager* path = EnemyPathManager::Instance();
    for (int shots = 0; shots < MAX_SHOTS_PER_FRAME && cooldown <= 0; ++shots) {
        EnemyPoolable* target = path ? path->GetForemostEnemy() : nullptr;
        if (!target) {
            cooldown = 0;
            return;
        }
        Fire(*target);
        cooldown += interval;
    }
    // Whatever a very long frame could not fire is dropped.
    if (cooldown < 0) cooldown = 0;
}

void PlaceholderTurret::Fire(EnemyPoolable& target) {
    EnemyUnit* unit = target.unit.Get();
    if (!unit) return;
    // Read before the hit: a lethal one sends the enemy back to its pool.
    const glm::vec3 position = target.transform().position();
    if (engine::Transform* h = head.Get()) {
        const glm::vec3 level(position.x, h->position().y, position.z);
        if (glm::distance(level, h->position()) > 0.01f) h->LookAt(level);
    }
    unit->TakeDamage(damage);
    ++shotsFired;
    if (DamageCounterManager* numbers = DamageCounterManager::Instance())
        numbers->Show(damage, position + glm::vec3(0.0f, NUMBER_HEIGHT, 0.0f), damageColor);
}

}  // namespace game
