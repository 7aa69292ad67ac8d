// Steps every enabled Animator once per frame, after the late updates.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
public:
    static AnimatorSystem& Get() { return Engine::Current().GetSystem<AnimatorSystem>(); }

    void OnFrameEnd() override;

    // Animators list themselves while enabled.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
