// The pooled homing bullet of every ordinary hero shot (and of one special attack): flies to one
// enemy, damages it on contact and may bounce on to random further enemies.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Collider.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "battle/DamageSource.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyPoolable;
class EnemyUnit;

// Needs its own trigger collider on its object; enemies are found through their rigid body. A flight
// is one leg per hit: each leg lasts distance ÷ speed, follows the enemy's ground position at the
// bullet's own height and aims the body at where the enemy will be by then.
class HeroBullet : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("mesh", mesh);
        w.Required("explosionFX", explosionFX);
        w.RequiredFound("projectileCollider", projectileCollider);
        w.Optional("meshRenderer", meshRenderer);
        w.Optional("bulletParticle", bulletParticle);
    }
    // No game component listens to these; listeners on other objects unsubscribe themselves.
    engine::Event<EnemyUnit*, HeroBullet*> DamageGivenEvent;
    engine::Event<HeroBullet*> AboutToBeDestroyedEvent;
    engine::Event<> ProjectileInitializedEvent;

    // Content settings.
    float lifeTime = 5;        // seconds of flight before the bullet gives up
    float desposeDelay = 0.5f;  // seconds between the end and the return to the pool
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::ParticleEffect> explosionFX;
    std::vector<engine::Ref<engine::ParticleEffect>> colorableParticles;

    bool isMarkedToBeDestroyed = false;
    int bounce = 0;  // hits still to pass on to another enemy
    float damage = 0;
    float speed = 0;
    float movementTimer = 0;
    float targetReachDuration = 0;
    float lifeTimeTimer = 0;
    float disposeTimestamp = 0;
    glm::vec3 movementStartPos{0.0f};
    glm::vec4 damageColor{1.0f};
    DamageSource source;  // the hero every hit of this flight is recorded under
    engine::Ref<engine::Collider> projectileCollider;
    engine::Ref<engine::MeshRenderer> meshRenderer;     // first below `mesh`, or none
    engine::Ref<engine::ParticleEffect> bulletParticle;  // first below `mesh`; used without a renderer
    engine::Ref<EnemyUnit> targetEnemy;

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Launches a bullet just taken from its pool at the muzzle. A target without a pooled enemy
    // ends the bullet at once.
    void InitializeBullet(EnemyUnit* target, float damage, float speed, const glm::vec4& damageColor, int bounce,
                          const DamageSource& source = {});
    // Start colour of every colourable effect.
    void SetColor(const glm::vec4& color);
    // Uniform local scale of the body.
    void SetSize(float multiplier);
    // Starts a leg towards `enemy` from where the bullet is.
    void SetTargetEnemy(EnemyPoolable& enemy);
    // Ends the flight (once): collider off, body hidden, return after `desposeDelay`.
    void DestroyProjectile(bool playEffect);
};

}  // namespace game
