// Physics queries: closest ray cast and sphere/box overlaps against the colliders of the loaded scenes.
#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Ray.h"

namespace engine {

class Collider;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

// Whether trigger colliders count in a query: the global setting, never, or always.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

// The result of a ray cast. Pointers are valid within the calling frame only.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // unit surface normal at `point`, facing the ray's origin
    float distance = 0;       // along the normalised direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;     // the collider's attached body, if any
    Transform* transform = nullptr;     // of the body's object if there is a body, else of the collider's
    GameObject* gameObject = nullptr;   // likewise
};

// Static facade over the engine's PhysicsWorld (created on first use). Queries see the colliders'
// current placement, also between physics steps, and allocate nothing. Results come in collider
// registration order (a collider is registered anew each time it is enabled).
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = AllLayers & ~IgnoreRaycastLayer;

    // Whether queries with QueryTriggerInteraction::UseGlobal hit triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The closest hit within `maxDistance` (unlimited by default) of a collider on `layerMask`.
    // A collider that contains the ray's origin is not hit. A zero direction hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }

    // Writes up to `capacity` colliders touching the sphere (or box) into `buffer` and returns how
    // many were written; colliders beyond the capacity are dropped. Touching counts as overlapping.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                                     uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** buffer,
                                  int capacity, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                  uint32_t layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static PhysicsWorld& world();
};

}  // namespace engine
