// Per-frame particle stepping.
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/ParticleEffect.h"

namespace engine {

// Keeps the enabled effects in a list without duplicates and simulates them in order once per
// frame. Handlers may change the list during that pass, so removal then only blanks a slot, and
// the holes are erased afterwards.
void ParticleSystem::Add(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.push_back(&effect);
}

void ParticleSystem::Remove(ParticleEffect& effect) {
    auto it = std::find(effects_.begin(), effects_.end(), &effect);
    if (it == effects_.end()) return;
    // Erasing mid-pass would shift later effects down and make the loop skip one.
    if (stepping_) *it = nullptr;
    else effects_.erase(it);
}

void ParticleSystem::GetEffects(std::vector<ParticleEffect*>& out) const {
    for (ParticleEffect* e : effects_)
        if (e) out.push_back(e);
}

void ParticleSystem::OnFrameEnd() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    stepping_ = true;
    // Effects enabled by a handler during this pass start simulating next frame.
    const size_t count = effects_.size();
    // Uses an index because an Add during Simulate may reallocate the vector.
    for (size_t i = 0; i < count; ++i)
        if (ParticleEffect* e = effects_[i]) e->Simulate(e->main.useUnscaledTime ? unscaled : scaled);
    stepping_ = false;
    std::erase(effects_, nullptr);
}

}  // namespace engine
