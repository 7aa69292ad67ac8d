// Per-frame animator stepping.
#include "engine/render/AnimatorSystem.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimatorSystem::OnFrameEnd() {
    // Stepping runs no game code, so the list cannot change under the loop.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (Animator* a : animators_) a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
}

}  // namespace engine
