// Box colliders.
#include "engine/BoxCollider.h"

#include "engine/Transform.h"

namespace engine {

// Derives a world-space oriented box and its enclosing axis-aligned bounds from the collider's
// size, its centre and the transform it is given.
void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::ComputeShape(const Transform& t, ColliderShape& out) const {
    out.kind = ColliderShape::Kind::Box;
    out.center = glm::vec3(t.localToWorldMatrix() * glm::vec4(center(), 1.0f));
    out.axes = glm::mat3_cast(t.rotation());
    out.halfExtents = glm::abs(size_ * t.lossyScale()) * 0.5f;
    out.radius = 0;
    // Projects the rotated half extents onto the world axes: a 2 x 2 box turned 45 degrees reaches
    // 0.707 + 0.707 = 1.414 along x.
    const glm::vec3 reach = glm::abs(out.axes[0]) * out.halfExtents.x + glm::abs(out.axes[1]) * out.halfExtents.y +
                            glm::abs(out.axes[2]) * out.halfExtents.z;
    out.boundsMin = out.center - reach;
    out.boundsMax = out.center + reach;
}

}  // namespace engine
