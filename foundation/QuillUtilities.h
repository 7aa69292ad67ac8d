// Small math helpers of the foundation library: exponential decay, colour ramps, arcs, rotations.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class QuillUtilities {
public:
    // Frame-rate independent approach of `to`: after t seconds e^(−lambda·t) of the distance remains.
    // Returns `to` exactly once the two are approximately equal (relative 1e-6).
    static float Decay(float from, float to, float lambda, float dt);
    // The same for each of x, y and z separately.
    static glm::vec3 Decay(const glm::vec3& from, const glm::vec3& to, float lambda, float dt);

    // Red at t ≤ 0 to green at t ≥ 1 through the hues between (orange, yellow), alpha 1.
    static glm::vec4 LerpFromRedToGreen(float t);

    // Straight line from `start` to `end` (t clamped to 0..1) lifted by 2·height·t·(1 − t) in y
    // with the unclamped t: the top of the arc, at t = 0.5, is height / 2 above the line.
    static glm::vec3 ParabolicLerp(const glm::vec3& start, const glm::vec3& end, float height, float t);

    // The point of the line nearest `point`; `lineDir` must have length 1.
    static glm::vec3 ClosestPointOnLine(const glm::vec3& lineDir, const glm::vec3& lineOrigin, const glm::vec3& point);

    // The rotation that turns `from` into `to` the shorter way round (to × from⁻¹).
    static glm::quat ShortestRotation(glm::quat from, const glm::quat& to);

    // A uniform random point of the unit circle (shared generator), scaled, in the x–z plane.
    static glm::vec3 InsideUnitCircle(float scale);
};

}  // namespace game
