// Pooled one-shot particle effect.
#include "foundation/ParticlePoolable.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void ParticlePoolable::OnCreate() {
    engine::ParticleEffect* effect = gameObject().GetComponentInChildren<engine::ParticleEffect>(true);
    particle = effect;
    if (!effect) {
        engine::Log::Error("ParticlePoolable on " + gameObject().name() + " has no particle effect");
        return;
    }
    effect->main.playOnAwake = false;
    // A looping effect would never stop, so the copy would never come back.
    effect->main.loop = false;
    effect->stoppedEvent.Subscribe<&ParticlePoolable::OnParticleStopped>(this);
    PoolLeaveEvent.Subscribe<&ParticlePoolable::OnPoolLeave>(this);
}

void ParticlePoolable::OnPoolLeave(StandardPoolable*) {
    if (engine::ParticleEffect* effect = particle.Get()) effect->Play(true);
}

void ParticlePoolable::OnParticleStopped(engine::ParticleEffect&) {
    if (!insidePool) Dispose();
}

}  // namespace game
