// Per-engine rendering state that is not owned by a component: the enabled cameras and the global
// shader parameters. The drawer of a backend reads it; nothing here draws.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/ShaderProperties.h"

namespace engine {

class Camera;

class RenderSystem : public EngineSystem {
public:
    static RenderSystem& Get() { return Engine::Current().GetSystem<RenderSystem>(); }

    ShaderProperties& globals() { return globals_; }
    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Cameras list themselves while enabled.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

private:
    ShaderProperties globals_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
