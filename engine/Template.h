// Templates: named factories of object hierarchies, instantiated into the scene.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

// A template's identity is its address: pools key on it. The build function creates the root
// (and its children) under `parent` and returns the root; creation hooks run after it returns.
struct Template {
    std::string name;
    std::function<GameObject&(Transform* parent)> build;
};

// An active clone has run its OnCreate and OnEnable hooks when this returns; an inactive one runs
// them when first activated.
GameObject& Instantiate(const Template& templ, Transform* parent = nullptr);
GameObject& Instantiate(const Template& templ, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
