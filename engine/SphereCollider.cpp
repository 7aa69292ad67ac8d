// Sphere colliders.
#include "engine/SphereCollider.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

// Fills the shared collider shape from the world centre and scaled radius that ComputeSphere
// derives from the transform.
void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::ComputeShape(const Transform& t, ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Sphere;
    ComputeSphere(t, out.center, out.radius);
    out.halfExtents = glm::vec3(out.radius);
    // Turning a sphere changes nothing, so the axes stay unrotated.
    out.axes = glm::mat3(1.0f);
    out.boundsMin = out.center - glm::vec3(out.radius);
    out.boundsMax = out.center + glm::vec3(out.radius);
}

}  // namespace engine
