// Animation set construction and lookup.
#include "engine/render/AnimatorController.h"

#include "engine/render/Animator.h"

namespace engine {

// Builds an animation set one state or parameter at a time and finds states by name hash. AddState
// and AddFloat return the controller, so calls can be chained, and an entry with a known hash is
// overwritten in place, which keeps the default state at the front. FindState points into the
// state vector, so a later AddState may invalidate its result.
AnimatorController& AnimatorController::AddState(std::string name, float lengthSeconds, bool loop, std::string next,
                                                 float speed) {
    // The name is copied, not moved, because the next initializer still hashes it.
    AnimatorState state{name, Animator::StringToHash(name), lengthSeconds, loop, speed, std::move(next)};
    for (AnimatorState& s : states_)
        if (s.nameHash == state.nameHash) {
            s = std::move(state);
            return *this;
        }
    states_.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    const int hash = Animator::StringToHash(name);
    for (auto& f : floats_)
        if (f.first == hash) {
            f.second = defaultValue;
            return *this;
        }
    floats_.emplace_back(hash, defaultValue);
    return *this;
}

const AnimatorState* AnimatorController::FindState(int nameHash) const {
    for (const AnimatorState& s : states_)
        if (s.nameHash == nameHash) return &s;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    return FindState(Animator::StringToHash(name));
}

}  // namespace engine
