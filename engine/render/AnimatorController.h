// An animation set: named states with a length and loop flag, and float parameters with defaults.
// A drawer poses a model procedurally from the current state's name and time.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    int nameHash = 0;       // Animator::StringToHash(name)
    float length = 1.0f;    // seconds at speed 1
    bool loop = true;
    float speed = 1.0f;     // multiplies the animator's speed
    // A state that does not loop moves on to this state when it ends (empty: holds its last pose).
    std::string next;
};

// Shared between animators (std::shared_ptr<const AnimatorController>); the first state is the
// default one.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

    // Adding a name twice replaces the state.
    AnimatorController& AddState(std::string name, float lengthSeconds, bool loop = true, std::string next = {},
                                 float speed = 1.0f);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const AnimatorState* FindState(int nameHash) const;
    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState* defaultState() const { return states_.empty() ? nullptr : &states_.front(); }
    // (name hash, default value) of each declared parameter.
    const std::vector<std::pair<int, float>>& floatDefaults() const { return floats_; }

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<std::pair<int, float>> floats_;
};

}  // namespace engine
