// Steps every enabled ParticleEffect once per frame, after the late updates.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {

class ParticleEffect;

class ParticleSystem : public EngineSystem {
public:
    static ParticleSystem& Get() { return Engine::Current().GetSystem<ParticleSystem>(); }

    void OnFrameEnd() override;

    // Effects list themselves while enabled; a stop handler may enable or disable effects while
    // the system steps.
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    // Enabled effects in the order they were enabled.
    void GetEffects(std::vector<ParticleEffect*>& out) const;

private:
    std::vector<ParticleEffect*> effects_;  // holes (nullptr) only while stepping
    bool stepping_ = false;
};

}  // namespace engine
