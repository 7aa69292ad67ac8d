// Values that follow a target smoothly: the owner sets the target and advances them once per frame.
#pragma once

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Time.h"
#include "foundation/QuillUtilities.h"

namespace game {

// A current value following a target at `smoothing` per second, on game time or real time.
// Plain data: owners keep blendables as members and set the fields from content.
template <class T>
class BaseBlendable {
public:
    virtual ~BaseBlendable() = default;

    T currentValue{};
    T targetValue{};
    float smoothing = 10;  // rate of approach per second; negative values are treated as 0
    bool useUnscaledTime = false;

    // One step of frame time (real frame time with `useUnscaledTime`) times `multiplier`. Inside
    // a physics step the game's frame time is the step length.
    void Blend(float multiplier = 1) {
        if (smoothing < 0) smoothing = 0;
        const float frame = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        DoBlend(frame * multiplier);
    }

protected:
    virtual void DoBlend(float dt) = 0;
};

class BlendableFloat : public BaseBlendable<float> {
protected:
    void DoBlend(float dt) override { currentValue = QuillUtilities::Decay(currentValue, targetValue, smoothing, dt); }
};

class BlendableVector3 : public BaseBlendable<glm::vec3> {
protected:
    void DoBlend(float dt) override { currentValue = QuillUtilities::Decay(currentValue, targetValue, smoothing, dt); }
};

// Turns by the fraction smoothing × dt (clamped to 1) of the remaining angle per step, not
// exponentially. Both values start as the identity (a zero quaternion cannot be interpolated).
class BlendableQuaternion : public BaseBlendable<glm::quat> {
public:
    BlendableQuaternion() {
        currentValue = glm::quat(1, 0, 0, 0);
        targetValue = glm::quat(1, 0, 0, 0);
    }

protected:
    void DoBlend(float dt) override {
        currentValue = glm::slerp(currentValue, targetValue, std::clamp(smoothing * dt, 0.0f, 1.0f));
    }
};

}  // namespace game
