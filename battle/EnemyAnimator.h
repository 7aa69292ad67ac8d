// Gives each ordinary enemy a random drawing order per use, so overlapping ones draw in a stable
// order instead of flickering; elites and bosses keep their authored order.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class EnemyUnit;
class StandardPoolable;

class EnemyAnimator : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("sprite", sprite);
        w.RequiredFound("unit", unit);
    }
    engine::Ref<engine::SpriteRenderer> sprite;  // among the children
    engine::Ref<EnemyUnit> unit;

    void OnCreate() override;

private:
    void OnPoolLeave(StandardPoolable* poolable);
};

}  // namespace game
