// Small math helpers.
#include "foundation/QuillUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Random.h"

namespace game {

namespace {

// Stateless math for smoothing, colour ramps, arcs, lines and rotations. Decay relies on the
// approximate comparison to land exactly on its target instead of creeping towards it, and the
// colour ramp goes through the hue conversion.
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.0001 at 100. The tiny floor keeps it
    // above zero, so that 0 and 0 pass the strict comparison below.
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8);
    return std::abs(b - a) < tolerance;
}

// Hue, saturation and value in 0..1 to red, green and blue.
glm::vec3 HsvToRgb(float h, float s, float v) {
    // Hue wraps around, so 1.25 acts as 0.25 and -0.25 as 0.75.
    h = (h - std::floor(h)) * 6.0f;
    // A tiny negative hue can round up to a full 6 after wrapping; the cap keeps it in the last
    // sector.
    const int sector = std::min(static_cast<int>(h), 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

}  // namespace

float QuillUtilities::Decay(float from, float to, float lambda, float dt) {
    if (Approximately(from, to)) return to;
    // With lambda 2 and dt 0.5 the factor is 1 - e^-1, about 0.632, so 0 moves to 6.32 on the way
    // to 10. The clamp stops a negative lambda or dt from moving away from the target.
    return from + (to - from) * std::clamp(1.0f - std::exp(-lambda * dt), 0.0f, 1.0f);
}

glm::vec3 QuillUtilities::Decay(const glm::vec3& from, const glm::vec3& to, float lambda, float dt) {
    return {Decay(from.x, to.x, lambda, dt), Decay(from.y, to.y, lambda, dt), Decay(from.z, to.z, lambda, dt)};
}

glm::vec4 QuillUtilities::LerpFromRedToGreen(float t) {
    // Red is hue 0, green hue 1/3; saturation and value stay 1.
    const float hue = std::clamp(t, 0.0f, 1.0f) / 3.0f;
    // A t of 0.5 gives hue 1/6, where red and green are both full: yellow.
    return glm::vec4(HsvToRgb(hue, 1, 1), 1.0f);
}

glm::vec3 QuillUtilities::ParabolicLerp(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    glm::vec3 p = glm::mix(start, end, std::clamp(t, 0.0f, 1.0f));
    p.y += 2.0f * height * t * (1.0f - t);
    return p;
}

glm::vec3 QuillUtilities::ClosestPointOnLine(const glm::vec3& lineDir, const glm::vec3& lineOrigin,
                                             const glm::vec3& point) {
    // The dot product is a signed distance along the line, so the result may lie behind the
    // origin. A direction of length 2 would make the offset four times too long.
    return lineOrigin + lineDir * glm::dot(lineDir, point - lineOrigin);
}

glm::quat QuillUtilities::ShortestRotation(glm::quat from, const glm::quat& to) {
    // A quaternion and its negative are the same rotation; a negative dot product means this pair
    // would go the long way round.
    if (glm::dot(from, to) < 0) from = -from;
    return to * glm::inverse(from);
}

glm::vec3 QuillUtilities::InsideUnitCircle(float scale) {
    const glm::vec2 p = engine::Random::InsideUnitCircle();
    return {p.x * scale, 0.0f, p.y * scale};
}

}  // namespace game
