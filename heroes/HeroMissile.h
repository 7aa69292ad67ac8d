// The pooled lobbed shell of the sling and meteor special attacks: flies to where its target stood
// at launch and damages every enemy within a radius on landing.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "battle/DamageSource.h"
#include "foundation/StandardPoolable.h"
#include "interface/ClipTag.h"

namespace game {

class EnemyPoolable;

// The flight is three tweens: the position (linear, ends in the landing), the body's growth to
// twice its size, and with a positive `jumpAmount` a rise and fall of the body along its local z.
class HeroMissile : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("mesh", mesh);
        w.Required("explosionFX", explosionFX);
        w.Required("hitSound", hitSound, ClipTag::None);
        w.Optional("meshRenderer", meshRenderer);
    }
    // Content settings.
    float damageRadius = 1;        // ground distance from the landing point
    float targetReachDuration = 1;  // seconds of flight
    float jumpAmount = 0;          // arc height of the body; 0 or less flies straight
    ClipTag hitSound = ClipTag::None;
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::ParticleEffect> explosionFX;

    static constexpr float DISPOSE_DELAY = 1.0f;  // seconds from landing to the return to the pool

    bool isMarkedToBeDestroyed = false;
    float damage = 0;
    float initialMeshScale = 1;  // x of the body's local scale when created
    float disposeTimestamp = 0;
    glm::vec4 damageColor{1.0f};
    DamageSource source;  // the hero the landing is recorded under
    engine::Ref<engine::MeshRenderer> meshRenderer;  // first below `mesh`, or none

    void OnCreate() override;
    void OnUpdate() override;

    // Launches from the missile's current position towards `target`'s last known position.
    void InitializeMissile(float damage, EnemyPoolable* target, const glm::vec4& damageColor,
                           const DamageSource& source = {});
    // The landing: damage in the radius, explosion, and the return a second later.
    void DealAreaDamage();

private:
    // Copy of the registry's shared result, which death handlers may refill while we damage.
    std::vector<EnemyPoolable*> hitEnemies;
};

}  // namespace game
