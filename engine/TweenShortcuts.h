// Tween shortcuts for transforms: position, scale, rotation, additive spins and punches.
#pragma once

#include <glm/glm.hpp>

#include "engine/Tween.h"

namespace engine {

class Transform;

// Each targets the transform: Kill(&transform) ends it, and it stops silently with its object.
TweenHandle TweenPosition(Transform& transform, const glm::vec3& end, float duration);  // world space
TweenHandle TweenLocalPosition(Transform& transform, const glm::vec3& end, float duration);
TweenHandle TweenLocalPositionZ(Transform& transform, float end, float duration);  // x and y stay free
TweenHandle TweenScale(Transform& transform, const glm::vec3& end, float duration);  // local scale
TweenHandle TweenScale(Transform& transform, float end, float duration);
TweenHandle TweenScaleY(Transform& transform, float end, float duration);  // x and z stay free
// To a world rotation given as Euler degrees, along the shortest arc (a full turn is no turn: spin
// with TweenRotateAround).
TweenHandle TweenRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration);
TweenHandle TweenLocalRotation(Transform& transform, const glm::vec3& eulerDegrees, float duration);
// Turns by `degrees` about a world axis, adding to whatever else rotates the transform meanwhile.
// Restart loops keep turning (each cycle adds `degrees`); Yoyo loops turn back and forth.
TweenHandle TweenRotateAround(Transform& transform, float degrees, float duration,
                              const glm::vec3& worldAxis = glm::vec3(0, 1, 0));

// Punches shake a value around where it stands when they begin and end exactly there. The offset
// at eased progress t is `punch * PunchCurve(t, vibrato, elasticity)`: a sine of `vibrato` full
// oscillations under a linearly decaying envelope, (1 - t) * sin(2π * vibrato * t), with the
// backswings (the negative lobes) scaled by `elasticity` (0: no backswing, 1: as far back as out).
float PunchCurve(float t, int vibrato, float elasticity);
TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
// `punch` in Euler degrees about the transform's local axes.
TweenHandle PunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);

}  // namespace engine
