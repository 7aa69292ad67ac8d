// Transform shortcuts over TweenValue, and the punch and additive-rotation tweens.
#include "engine/TweenShortcuts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace engine {

// Builds tweens that drive one Transform, in two ways. The position, scale and rotation shortcuts
// wrap the transform's getters and setters in lambdas over a raw pointer and hand them to
// TweenValue, with the transform as target so that the lambdas are not called once it is deleted.
// Punches and additive turns must remember something between steps, so they are Tweener subclasses
// given to the current engine's TweenService. For these, Begin prepares the remembered state when
// the delay is over, and each later step reaches ApplyEased, which writes to the transform.
TweenHandle TweenPosition(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return TweenValue<glm::vec3>(
        t, [t] { return t->position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, end, duration);
}

TweenHandle TweenLocalPosition(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return TweenValue<glm::vec3>(
        t, [t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, end, duration);
}

TweenHandle TweenLocalPositionZ(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return TweenFloat(
        t, [t] { return t->localPosition().z; },
        [t](float z) {
            // Read afresh on every step, so x and y keep whatever other code wrote since the last
            // one; capturing the whole vector at the start would undo those changes.
            glm::vec3 p = t->localPosition();
            p.z = z;
            t->SetLocalPosition(p);
        },
        end, duration);
}

TweenHandle TweenScale(Transform& transform, const glm::vec3& end, float duration) {
    Transform* t = &transform;
    return TweenValue<glm::vec3>(
        t, [t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, end, duration);
}

TweenHandle TweenScale(Transform& transform, float end, float duration) {
    return TweenScale(transform, glm::vec3(end), duration);
}

TweenHandle TweenScaleY(Transform& transform, float end, float duration) {
    Transform* t = &transform;
    return TweenFloat(
        t, [t] { return t->localScale().y; },
        [t](float y) {
            glm::vec3 s = t->localScale();
            s.y = y;
            t->SetLocalScale(s);
        },
        end, duration);
}

// The angles become a quaternion once, at the call, so the number of turns is lost: from no
// rotation, 270 degrees about one axis plays as 90 degrees the other way.
TweenHandle TweenRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    Transform* t = &transform;
    return TweenValue<glm::quat>(
        t, [t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); },
        glm::quat(glm::radians(eulerDegrees)), duration);
}

TweenHandle TweenLocalRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    Transform* t = &transform;
    return TweenValue<glm::quat>(
        t, [t] { return t->localRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); },
        glm::quat(glm::radians(eulerDegrees)), duration);
}

namespace {

// Applies only the change since the last step, so other rotations of the transform add up with it.
class RotateAroundTweener final : public Tweener {
public:
    RotateAroundTweener(Transform& transform, double degrees, const glm::vec3& axis, double duration)
        : Tweener(duration), transform_(&transform), axis_(axis), degrees_(degrees) {}

private:
    // Nothing has been turned yet, so the first delta is measured from zero and not from the
    // transform's current rotation.
    void Begin() override { applied_ = 0; }
    void ApplyAt(int64_t cycle, double position) override {
        // ApplyEased is not told the cycle, so it must be stored before the base call, which ends
        // up there.
        shownCycle_ = cycle;
        Tweener::ApplyAt(cycle, position);
    }
    void ApplyEased(float t, float eased) override {
        // The ends are pinned to exactly 0 and 1, so the end of one cycle and the start of the
        // next give the same total. In between, the eased value may go past 1, which lets an
        // overshooting ease turn too far and come back.
        const double within = t <= 0 ? 0.0 : t >= 1 ? 1.0 : eased;
        // Restart counts whole finished cycles: with 90 degrees, halfway through cycle 2 the total
        // is 90 * 2.5 = 225. Yoyo needs no count, because the base class already mirrors odd
        // cycles and the total runs back to 0.
        const double turns = loopType_ == LoopType::Restart ? static_cast<double>(shownCycle_) + within : within;
        const double total = degrees_ * turns;
        // If 200 of those 225 degrees are already applied, only 25 are turned now. A rewind brings
        // the total to 0, so the delta becomes negative and takes back what this tween added.
        const double delta = total - applied_;
        applied_ = total;
        if (delta != 0) transform_->Rotate(axis_, static_cast<float>(delta));
    }

    Transform* transform_;
    glm::vec3 axis_;
    double degrees_;
    double applied_ = 0;  // degrees turned so far
    int64_t shownCycle_ = 0;
};

// Every step computes the pose from the stored rest pose, not from the current one, so offsets
// never pile up. In return, anything else written to the same channel during the punch is
// overwritten at the next step.
class PunchTweener final : public Tweener {
public:
    enum class Channel { Scale, Rotation };
    PunchTweener(Transform& transform, Channel channel, const glm::vec3& punch, int vibrato, float elasticity,
                 double duration)
        : Tweener(duration),
          transform_(&transform),
          channel_(channel),
          punch_(punch),
          vibrato_(vibrato),
          elasticity_(elasticity) {}

private:
    // Captured here and not in the constructor, so changes made to the transform during the delay
    // count as part of the rest pose.
    void Begin() override {
        restScale_ = transform_->localScale();
        restRotation_ = transform_->localRotation();
    }
    void ApplyEased(float t, float eased) override {
        // At both ends the stored rest value itself is written back, without any arithmetic, so
        // the punch leaves no rounding error behind.
        const bool atRest = t <= 0 || t >= 1;
        const glm::vec3 offset = punch_ * (atRest ? 0.0f : PunchCurve(eased, vibrato_, elasticity_));
        // The scale offset is added, not multiplied: rest 2 with punch 0.5 at curve value 0.5
        // shows 2.25. The rotation offset is multiplied on the right, which makes it act about the
        // local axes.
        if (channel_ == Channel::Scale) transform_->SetLocalScale(atRest ? restScale_ : restScale_ + offset);
        else transform_->SetLocalRotation(atRest ? restRotation_ : restRotation_ * glm::quat(glm::radians(offset)));
    }

    Transform* transform_;
    Channel channel_;
    glm::vec3 punch_;
    int vibrato_;
    float elasticity_;
    glm::vec3 restScale_{1.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

TweenHandle AddPunch(Transform& transform, PunchTweener::Channel channel, const glm::vec3& punch, float duration,
                     int vibrato, float elasticity) {
    return Engine::Current().tweens().Add(
        std::make_unique<PunchTweener>(transform, channel, punch, vibrato, elasticity, duration), &transform);
}

}  // namespace

TweenHandle TweenRotateAround(Transform& transform, float degrees, float duration, const glm::vec3& worldAxis) {
    return Engine::Current().tweens().Add(
        std::make_unique<RotateAroundTweener>(transform, degrees, worldAxis, duration), &transform);
}

float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    // A vibrato below 1 counts as one oscillation.
    const float oscillations = static_cast<float>(std::max(vibrato, 1));
    const float wave = (1.0f - t) * std::sin(2.0f * std::numbers::pi_v<float> * oscillations * t);
    // With vibrato 1, t = 0.25 gives 0.75 * 1 = 0.75, and t = 0.75 gives 0.25 * -1 = -0.25, which
    // elasticity 0.5 reduces to -0.125.
    return wave < 0 ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave;
}

TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return AddPunch(transform, PunchTweener::Channel::Scale, punch, duration, vibrato, elasticity);
}

TweenHandle PunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                          float elasticity) {
    return AddPunch(transform, PunchTweener::Channel::Rotation, punch, duration, vibrato, elasticity);
}

}  // namespace engine
