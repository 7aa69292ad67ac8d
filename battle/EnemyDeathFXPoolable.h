// A pooled copy of a dead enemy's picture that shrinks to nothing while spinning, then returns
// to its pool.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyDeathFXPoolable : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredFound("sprite", sprite);
    }
    float lifeTime = 0.5f;  // content: seconds until released
    float spinSpeed = 360;  // content: degrees per second about the effect's up axis
    float lifeTimer = 0;
    engine::Ref<engine::SpriteRenderer> sprite;  // the sprite renderer among the children

    void OnCreate() override;
    void OnUpdate() override;

    // Called right after the effect is requested: copies the enemy picture and its world placement.
    void InitializeDeathFX(const engine::SpriteRenderer& enemySprite);
};

}  // namespace game
