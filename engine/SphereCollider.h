// A sphere collider: its radius is scaled by the largest axis of its object's lossy scale.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Collider.h"
#include "engine/Transform.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Kind::Sphere) {}
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f))
        : Collider(ColliderShape::Kind::Sphere), radius_(radius) {
        SetCenter(center);
    }

    // Radius before the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void ComputeShape(const Transform& t, ColliderShape& out) const override;
    // The world centre and radius alone: all the physics world keeps of a sphere.
    void ComputeSphere(const Transform& t, glm::vec3& center, float& radius) const;

private:
    float radius_ = 0.5f;
};

inline void SphereCollider::ComputeSphere(const Transform& t, glm::vec3& worldCenter, float& worldRadius) const {
    const glm::vec3 s = glm::abs(t.lossyScale());
    worldCenter = t.WorldPoint(center());
    worldRadius = std::abs(radius_) * std::max(s.x, std::max(s.y, s.z));
}

}  // namespace engine
