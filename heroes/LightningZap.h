// A pooled chain of lightning: strikes the enemies nearest to where it was dropped one after the
// other, one link per effect below it, then returns to its pool.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/render/ParticleEffect.h"
#include "battle/DamageSource.h"
#include "foundation/StandardPoolable.h"

namespace game {

class EnemyPoolable;

class LightningZap : public StandardPoolable {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.RequiredEach("zapEffects", zapEffects);
    }
    float damageDelay = 0.1f;  // content: seconds between successive strikes

    float damage = 0;
    glm::vec4 damageColor{1.0f};
    DamageSource source;  // the hero the strikes are recorded under
    // Every effect below the zap in hierarchy order, taken when created: effect i draws link i.
    // Their count is the length of the chain.
    std::vector<engine::Ref<engine::ParticleEffect>> zapEffects;
    std::vector<engine::Ref<EnemyPoolable>> targets;  // one slot per effect; empty past the chain's end

    void OnCreate() override;

    // Picks the chain (the enemies nearest to the zap, nearest first), lays its links out and
    // strikes the first enemy at once. A zap without effects has no chain and returns to its
    // pool at once.
    void InitializeZap(float damage, const glm::vec4& damageColor, const DamageSource& source = {});

private:
    engine::Routine ZapRoutine();
    // Stretches effect `index` from `from` to `to` (ground points); a link of no length keeps
    // its effect's placement, having no direction to point in.
    void PlaceLink(size_t index, glm::vec2 from, glm::vec2 to);

    engine::RoutineHandle zapRoutine;
};

}  // namespace game
