// Template instantiation: build the hierarchy, place it, then run its creation hooks.
#include "engine/Template.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

GameObject& Instantiate(const Template& templ, Transform* parent) {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject& root = templ.build(parent);
    engine.EndBuild();
    return root;
}

GameObject& Instantiate(const Template& templ, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject& root = templ.build(parent);
    root.transform().SetPositionAndRotation(position, rotation);
    engine.EndBuild();
    return root;
}

}  // namespace engine
