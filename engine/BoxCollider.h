// A box collider: oriented by its object's world rotation and scaled by its lossy scale.
#pragma once

#include "engine/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Kind::Box) {}
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f))
        : Collider(ColliderShape::Kind::Box), size_(size) {
        SetCenter(center);
    }

    // Full size along the object's local axes, before the object's scale.
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

    void ComputeShape(const Transform& t, ColliderShape& out) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
