// Enemy effects.
#include "battle/EnemyFX.h"

#include "battle/DamageEventArgs.h"
#include "battle/EnemyDeathFXPoolable.h"
#include "battle/EnemyPoolable.h"
#include "battle/EnemyUnit.h"
#include "engine/GameObject.h"
#include "foundation/PoolingManager.h"

namespace game {

// Requests pooled effects in answer to the damage and death events of the EnemyUnit on the same
// object. The hit effect needs only a position, while the death effect is handed the enemy's
// sprite renderer to copy from.
void EnemyFX::OnCreate() {
    poolable = GetComponent<EnemyPoolable>();
    enemySprite = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void EnemyFX::OnStart() {
    EnemyUnit* unit = GetComponent<EnemyUnit>();
    // Without a unit nothing is subscribed, so neither effect is ever requested.
    if (!unit) return;
    unit->DeathEvent.Subscribe<&EnemyFX::OnDeath>(this);
    unit->DamageTakenEvent.Subscribe<&EnemyFX::OnDamageTaken>(this);
}

void EnemyFX::OnDamageTaken(const DamageEventArgs&) {
    if (!hitFXRecipe) return;
    // The offset is along world y, whatever the enemy's rotation: an enemy at (2, 0, 3) gets its
    // effect at (2, 1.5, 3).
    const glm::vec3 position = transform().position() + glm::vec3(0.0f, HIT_FX_HEIGHT, 0.0f);
    hitFXRecipe->Request<StandardPoolable>(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void EnemyFX::OnDeath(EnemyUnit*) {
    if (!deathFXRecipe) return;
    const engine::SpriteRenderer* picture = enemySprite.Get();
    if (EnemyDeathFXPoolable* fx = deathFXRecipe->Request<EnemyDeathFXPoolable>(); fx && picture)
        fx->InitializeDeathFX(*picture);
}

}  // namespace game
