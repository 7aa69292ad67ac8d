// Collision shapes on scene objects: the common base of box and sphere colliders.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// A collider's shape in world space, derived from its transform.
struct ColliderShape {
    enum class Kind : uint8_t { Sphere, Box };
    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0;                 // sphere
    glm::vec3 halfExtents{0.0f};      // box, along `axes`
    glm::mat3 axes{1.0f};             // box: unit world directions of its local x, y and z
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

// Base of BoxCollider and SphereCollider. An enabled collider on an object active in the hierarchy
// takes part in queries and trigger contacts; disabling it or its object removes it at once.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports contacts (OnTriggerEnter) and is skipped by queries that ignore triggers.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // Centre of the shape in the object's local space.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // The Rigidbody on this object or on its nearest ancestor that has one; nullptr when none.
    Rigidbody* attachedRigidbody() const;

    // World-space axis-aligned bounds from the current transform.
    Bounds bounds() const;

    // The world-space shape from the current placement of `t`, this collider's transform (passed
    // in because the physics world already holds it).
    virtual void ComputeShape(const Transform& t, ColliderShape& out) const = 0;
    // Fixed by the subclass: the physics world refreshes spheres without the virtual call.
    ColliderShape::Kind kind() const { return kind_; }

protected:
    explicit Collider(ColliderShape::Kind kind) : kind_(kind) {}
    // Tells the physics world that a shape parameter changed.
    void ShapeChanged();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    Rigidbody* FindBody() const;

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    const ColliderShape::Kind kind_;

    // Registration with the physics world while enabled; `serial_` is new for every registration.
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
    uint32_t serial_ = 0;

    // Cached body lookup: valid while no Rigidbody was added or removed anywhere (the epoch) and
    // the chain of ancestors searched is unchanged.
    static constexpr int BODY_CHAIN_MAX = 8;
    mutable Ref<Rigidbody> body_;
    mutable uint32_t bodyEpoch_ = 0;  // 0: not cached
    mutable bool bodyFound_ = false;
    mutable uint8_t chainLength_ = 0;
    mutable std::array<const Transform*, BODY_CHAIN_MAX> chain_{};
};

}  // namespace engine
