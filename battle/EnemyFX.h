// An enemy's hit and death effects, taken from their pools.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/PoolRecipe.h"

namespace game {

class EnemyPoolable;
class EnemyUnit;
struct DamageEventArgs;

class EnemyFX : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("deathFXRecipe", deathFXRecipe);
        w.Required("hitFXRecipe", hitFXRecipe);
        w.RequiredFound("poolable", poolable);
        w.RequiredFound("enemySprite", enemySprite);
    }
    // Content; either may be null (no effect).
    const PoolRecipe* deathFXRecipe = nullptr;  // an EnemyDeathFXPoolable copying the enemy's picture
    const PoolRecipe* hitFXRecipe = nullptr;    // shown 1.5 above the enemy on each non-lethal hit
    engine::Ref<EnemyPoolable> poolable;
    engine::Ref<engine::SpriteRenderer> enemySprite;  // among the children

    static constexpr float HIT_FX_HEIGHT = 1.5f;

    void OnCreate() override;
    // Subscribes at the first run, so on an enemy's first use the path manager hears of its
    // death first, on later uses these effects do.
    void OnStart() override;

private:
    void OnDamageTaken(const DamageEventArgs& args);
    void OnDeath(EnemyUnit* unit);
};

}  // namespace game
