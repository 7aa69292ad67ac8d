// A pooled one-shot particle effect: plays each time it is taken from its pool and returns
// itself to the pool when its effect has stopped.
#pragma once

#include "engine/Object.h"
#include "engine/Wiring.h"
#include "engine/render/ParticleEffect.h"
#include "foundation/StandardPoolable.h"

namespace game {

class ParticlePoolable : public StandardPoolable {
public:
    engine::Ref<engine::ParticleEffect> particle;  // the effect among its children, taken when created

    // Takes the effect (which then neither plays by itself nor loops) and follows its stop.
    void OnCreate() override;
    void DeclareWiring(engine::Wiring& w) const override { w.RequiredFound("particle", particle); }

private:
    void OnPoolLeave(StandardPoolable*);
    void OnParticleStopped(engine::ParticleEffect&);
};

}  // namespace game
