// Plays one state at a time of an AnimatorController and holds its float parameters; no blending.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/render/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float length = 0.0f;
    // Cycles completed plus the fraction of the current one: grows past 1 for a looping state,
    // stays at 1 for a finished one.
    float normalizedTime = 0.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

// Stepped once per frame after the late updates by the AnimatorSystem, on game time (it stands
// still at time scale 0) unless `updateMode` says otherwise, and only while enabled and active.
// Disabling it returns it to the default state at time 0; parameter values and speed stay.
class Animator : public Behaviour {
public:
    // A stable hash of a state or parameter name (the same for the whole run and across runs).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // A different controller starts over in its default state; parameters it declares and the
    // animator has no value for yet get their defaults. The same controller again changes nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    float speed = 1.0f;  // multiplies every state's speed; 0 freezes the pose
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Enters a state at `normalizedTime` (0 = its beginning), even when it is the current one.
    // Only layer 0 exists (−1 means it too). An unknown state is logged and changes nothing.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateNameHash, int layer = 0, float normalizedTime = 0.0f);

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    // 0 for a parameter never set nor declared.
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;

    // Empty / 0 without a controller.
    const std::string& currentStateName() const;
    int currentStateHash() const { return state() ? state()->nameHash : 0; }
    bool IsInState(std::string_view name) const { return state() && state()->name == name; }
    // Seconds of state time (scaled by the speeds) since the state was entered.
    float stateTime() const { return stateTime_; }
    float normalizedTime() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Advances the current state by `seconds` of frame time (what the AnimatorSystem does).
    void Update(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimatorState* state() const;
    void Enter(int stateIndex, float timeSeconds);
    void PlayHash(int hash, int layer, float normalizedTime, std::string_view nameForLog);

    std::shared_ptr<const AnimatorController> controller_;
    int stateIndex_ = -1;  // into controller_->states()
    float stateTime_ = 0.0f;
    std::vector<std::pair<int, float>> floats_;
};

}  // namespace engine
