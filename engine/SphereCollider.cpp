// Sphere colliders.
#include "engine/SphereCollider.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::ComputeShape(const Transform& t, ColliderShape& out) const {
    const glm::vec3 s = glm::abs(t.lossyScale());
    out.kind = ColliderShape::Kind::Sphere;
    out.center = glm::vec3(t.localToWorldMatrix() * glm::vec4(center(), 1.0f));
    // Absolute values keep the radius positive on mirrored objects: radius 0.5 under scale (-2, 1,
    // 3) gives 0.5 * 3 = 1.5.
    out.radius = std::abs(radius_) * std::max(s.x, std::max(s.y, s.z));
    out.halfExtents = glm::vec3(out.radius);
    // A sphere has no orientation, so the object's rotation is left out and the axes stay
    // world-aligned.
    out.axes = glm::mat3(1.0f);
    out.boundsMin = out.center - glm::vec3(out.radius);
    out.boundsMax = out.center + glm::vec3(out.radius);
}

}  // namespace engine
