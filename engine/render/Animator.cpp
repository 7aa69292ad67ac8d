// Animator state playback and parameters.
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/AnimatorSystem.h"

namespace engine {

// Tracks a state index and the seconds spent in that state. Both Play overloads go through
// PlayHash, which looks the state up by hash and calls Enter; SetController and OnDisable use
// Enter to go back to the first state. Update moves the time forward and follows `next` links when
// a state ends. The getters read through state(), whose nullptr means nothing is playing, and fall
// back to empty values. Update runs from the AnimatorSystem, which knows this object between
// OnEnable and OnDisable.
int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return shortNameHash == Animator::StringToHash(name); }

const AnimatorState* Animator::state() const {
    if (!controller_ || stateIndex_ < 0) return nullptr;
    const auto& states = controller_->states();
    return static_cast<size_t>(stateIndex_) < states.size() ? &states[static_cast<size_t>(stateIndex_)] : nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    if (controller_)
        for (const auto& [id, value] : controller_->floatDefaults()) {
            // Only missing parameters are added: one already set to 2 stays 2 even if the new
            // controller's default is 0.
            auto it = std::find_if(floats_.begin(), floats_.end(), [id = id](const auto& f) { return f.first == id; });
            if (it == floats_.end()) floats_.emplace_back(id, value);
        }
    Enter(controller_ && controller_->defaultState() ? 0 : -1, 0.0f);
}

// Only negative times are clamped. A time past the end is kept: a looping state counts it as
// completed cycles, and Update pulls any other back to its end.
void Animator::Enter(int stateIndex, float timeSeconds) {
    stateIndex_ = stateIndex;
    stateTime_ = std::max(0.0f, timeSeconds);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayHash(StringToHash(stateName), layer, normalizedTime, stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    PlayHash(stateNameHash, layer, normalizedTime, {});
}

void Animator::PlayHash(int hash, int layer, float normalizedTime, std::string_view nameForLog) {
    // Named only for a warning: a play of a known state allocates nothing.
    auto what = [&] { return nameForLog.empty() ? "hash " + std::to_string(hash) : "'" + std::string(nameForLog) + "'"; };
    if (layer != 0 && layer != -1) {
        Log::Warning("Animator.Play: layer " + std::to_string(layer) + " does not exist (state " + what() + ")");
        return;
    }
    if (!controller_) {
        Log::Warning("Animator.Play: no controller on '" + name() + "' (state " + what() + ")");
        return;
    }
    const auto& states = controller_->states();
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash) {
            // Converts to seconds: 0.5 in a state of length 2 enters at 1 second.
            Enter(static_cast<int>(i), normalizedTime * states[i].length);
            return;
        }
    Log::Warning("Animator.Play: controller '" + controller_->name() + "' has no state " + what());
}

void Animator::SetFloat(int id, float value) {
    for (auto& f : floats_)
        if (f.first == id) {
            f.second = value;
            return;
        }
    floats_.emplace_back(id, value);
}

float Animator::GetFloat(int id) const {
    for (const auto& f : floats_)
        if (f.first == id) return f.second;
    return 0.0f;
}

const std::string& Animator::currentStateName() const {
    // Returned by reference, so the empty name has to outlive the call.
    static const std::string none;
    const AnimatorState* s = state();
    return s ? s->name : none;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = state();
    if (!s) return 0.0f;
    // A state of zero length counts as finished, which also avoids dividing by zero. In a looping
    // state of length 2, 5 seconds give 2.5.
    return s->length > 0.0f ? stateTime_ / s->length : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    const AnimatorState* s = state();
    if (!s) return {};
    // The order must match the field order of AnimatorStateInfo.
    return {s->nameHash, s->length, normalizedTime(), s->loop};
}

void Animator::Update(float seconds) {
    // A finished state hands the time it did not need to the next one; the guard bounds chains of
    // very short states.
    float left = seconds;
    for (int guard = 0; guard < 16; ++guard) {
        const AnimatorState* s = state();
        if (!s) return;
        const float advance = left * speed * s->speed;
        if (s->loop) {
            // The time is not wrapped at the length, since normalizedTime counts whole cycles from
            // it. Playing backwards stops at 0.
            stateTime_ = std::max(0.0f, stateTime_ + advance);
            return;
        }
        const float end = std::max(0.0f, s->length);
        const float reached = stateTime_ + advance;
        // With no forward movement a state at its end stays there, so a speed of 0 never triggers
        // the move to `next`.
        if (reached < end || advance <= 0.0f) {
            stateTime_ = std::clamp(reached, 0.0f, end);
            return;
        }
        stateTime_ = end;
        if (s->next.empty()) return;
        const AnimatorState* next = controller_->FindState(s->next);
        if (!next) return;
        // The share of the frame the finished state did not use, in frame seconds.
        const float rate = speed * s->speed;
        // With length 1, time 0.9, rate 2 and 0.3 seconds left, `reached` is 1.5, and the excess
        // 0.5 / 2 hands 0.25 seconds to the next state.
        left = rate > 0.0f ? (reached - end) / rate : 0.0f;
        // The subtraction gives an index only because `next` points into the controller's own
        // state list.
        Enter(static_cast<int>(next - controller_->states().data()), 0.0f);
        if (left <= 0.0f) return;
    }
}

// The system keeps a plain pointer, so OnDisable must take it off the list before this object is
// destroyed.
void Animator::OnEnable() { AnimatorSystem::Get().Add(*this); }

void Animator::OnDisable() {
    AnimatorSystem::Get().Remove(*this);
    Enter(controller_ && controller_->defaultState() ? 0 : -1, 0.0f);
}

}  // namespace engine
