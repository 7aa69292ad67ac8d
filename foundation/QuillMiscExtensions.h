// Small helpers: the component behind a collider's physics body, colour scaling.
// The navigation-agent waits of this library are left out: the game has no navigation agents.
#pragma once

#include <glm/glm.hpp>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"

namespace game {

class QuillMiscExtensions {
public:
    // The component T on the object of the collider's attached Rigidbody. False (and nullptr) when
    // the collider has no body or the body's object has no T. The pointer is valid within the call.
    template <class T>
    static bool TryGetRigidbodyComponent(const engine::Collider& collider, T*& component) {
        engine::Rigidbody* body = collider.attachedRigidbody();
        component = body ? body->gameObject().GetComponent<T>() : nullptr;
        return component != nullptr;
    }

    // All four components (red, green, blue, alpha) times `scalar`.
    static glm::vec4 ScalarMultiply(const glm::vec4& input, float scalar) { return input * scalar; }
};

}  // namespace game
