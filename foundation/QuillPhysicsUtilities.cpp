// Shared-buffer overlap queries.
#include "foundation/QuillPhysicsUtilities.h"

namespace game {

// Runs the sphere or box query behind PerformCachedOverlap, which fills the shared collider
// buffer, and returns a view of its filled front part, sorted by distance from the center on
// request.
std::span<engine::Collider*> QuillPhysicsUtilities::colliderCache() {
    static std::vector<engine::Collider*> cache(BUFFER_SIZE, nullptr);
    return cache;
}

std::span<engine::Collider*> QuillPhysicsUtilities::BaseOverlapper::GetOverlappingColliders() {
    const int count = PerformCachedOverlap();
    if (count <= 0) return {};
    // Slots past count can still hold colliders from earlier, larger queries, so the view must end
    // at count.
    std::span<engine::Collider*> found = colliderCache().first(static_cast<size_t>(count));
    if (sortByDistance) QuillArrayExtensions::SortByDistance(found, center);
    return found;
}

int QuillPhysicsUtilities::SphereOverlapper::PerformCachedOverlap() {
    return engine::Physics::OverlapSphereNonAlloc(center, radius, colliderCache().data(), BUFFER_SIZE, mask,
                                                  triggerInteraction);
}

int QuillPhysicsUtilities::BoxOverlapper::PerformCachedOverlap() {
    return engine::Physics::OverlapBoxNonAlloc(center, halfExtents, colliderCache().data(), BUFFER_SIZE, orientation,
                                               mask, triggerInteraction);
}

}  // namespace game
