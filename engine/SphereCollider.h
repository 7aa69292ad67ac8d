// A sphere collider: its radius is scaled by the largest axis of its object's lossy scale.
#pragma once

#include "engine/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f)) : radius_(radius) {
        SetCenter(center);
    }

    // Radius before the object's scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void ComputeShape(const Transform& t, ColliderShape& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
