// Non-allocating overlap queries with shared result buffers, configured as content (sphere or box).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "foundation/QuillListExtensions.h"
#include "foundation/QuillMiscExtensions.h"

namespace game {

// Main thread only: every overlap query of every overlapper writes the same shared buffers, and a
// returned view is valid only until the next query. A body with two colliders inside the shape
// yields its component twice.
class QuillPhysicsUtilities {
public:
    static constexpr int BUFFER_SIZE = 1024;

    template <class T>
    using ProcessDelegate = std::function<void(T&)>;

    // The shared collider buffer, BUFFER_SIZE long, created on first use.
    static std::span<engine::Collider*> colliderCache();
    // One shared buffer per component type, BUFFER_SIZE long, created on the first query for it.
    template <class T>
    static std::span<T*> componentCache() {
        static std::vector<T*> cache(BUFFER_SIZE, nullptr);
        return cache;
    }

    class BaseOverlapper {
    public:
        virtual ~BaseOverlapper() = default;

        bool sortByDistance = false;  // nearest to `center` first
        glm::vec3 center{0.0f};       // world space
        engine::QueryTriggerInteraction triggerInteraction = engine::QueryTriggerInteraction::UseGlobal;
        engine::LayerMask mask = engine::Physics::AllLayers;

        // Runs the physics overlap into colliderCache(); returns how many were found (at most
        // BUFFER_SIZE, further colliders are dropped).
        virtual int PerformCachedOverlap() = 0;

        // The found part of the collider cache, sorted by distance when `sortByDistance`.
        std::span<engine::Collider*> GetOverlappingColliders();

        // Calls `callback(collider)` for each overlapping collider, in order.
        template <class Fn>
        void FindAndProcessOverlappedColliders(Fn&& callback) {
            for (engine::Collider* c : GetOverlappingColliders()) callback(*c);
        }

        // For each overlapping collider in order, the component T of its Rigidbody's object (with
        // `checkRigidbody`) or of its own object; the found ones, in componentCache<T>().
        template <class T>
        std::span<T*> GetOverlappingComponents(bool checkRigidbody) {
            std::span<T*> cache = componentCache<T>();
            size_t count = 0;
            FindAndProcessOverlappedComponents<T>([&](T& component) { cache[count++] = &component; }, checkRigidbody);
            return cache.first(count);
        }

        // The same lookup, calling `callback(component)` for each component found.
        template <class T, class Fn>
        void FindAndProcessOverlappedComponents(Fn&& callback, bool checkRigidbody) {
            for (engine::Collider* c : GetOverlappingColliders()) {
                T* component = nullptr;
                if (checkRigidbody) QuillMiscExtensions::TryGetRigidbodyComponent<T>(*c, component);
                else component = c->gameObject().GetComponent<T>();
                if (component) callback(*component);
            }
        }
    };

    class SphereOverlapper : public BaseOverlapper {
    public:
        float radius = 0;
        int PerformCachedOverlap() override;
    };

    class BoxOverlapper : public BaseOverlapper {
    public:
        glm::vec3 halfExtents{0.0f};
        glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
        int PerformCachedOverlap() override;
    };
};

}  // namespace game
