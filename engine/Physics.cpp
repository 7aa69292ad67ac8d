// The static query facade over the engine's physics world.
#include "engine/Physics.h"

#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"

namespace engine {

// Turns each static query or setting into a call on the PhysicsWorld of the current engine and
// keeps no state of its own. world() looks that system up anew on each call, so the trigger
// setting belongs to one engine's world and does not carry over to another's.
PhysicsWorld& Physics::world() { return Engine::Current().GetSystem<PhysicsWorld>(); }

bool Physics::queriesHitTriggers() { return world().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { world().SetQueriesHitTriggers(hit); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return world().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    return world().OverlapSphere(center, radius, buffer, capacity, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, Collider** buffer,
                                int capacity, const glm::quat& orientation, uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    // The world takes the orientation before the buffer, unlike this signature, so the arguments
    // change order here.
    return world().OverlapBox(center, halfExtents, orientation, buffer, capacity, layerMask, triggers);
}

}  // namespace engine
