// Content record of a pooled template: how many copies to create up front, and what to copy.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Template.h"

namespace game {

class StandardPoolable;

// The recipe's identity (its address) keys its pool; its name names the pool's logger.
struct PoolRecipe {
    std::string name;
    int startingPoolSize = 0;
    const engine::Template* poolableTemplate = nullptr;

    // Shorthands that forward to the scene's PoolingManager (empty when there is none).
    template <class T>
    T* Request(const std::function<void(T&)>& beforeActivating = {}) const;
    template <class T>
    T* Request(const glm::vec3& position, const glm::quat& rotation) const;
};

}  // namespace game
