// Camera lookups and conversions.
#include "interface/CameraManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

namespace {
// Picks a camera for the callers and turns a 2-D input into a horizontal world direction as that
// camera sees it. The lookups prefer the assigned mainCam and fall back to the engine's main
// camera, except for the scatter position, which asks the engine directly.
constexpr float MIN_FLAT_LENGTH = 0.00001f;

// Drops the vertical part and normalises the rest: (0, -3, 4) becomes (0, 0, 1). A camera looking
// straight down leaves almost no length, and zero is returned instead of dividing by it.
glm::vec3 Flatten(glm::vec3 direction) {
    direction.y = 0;
    const float length = glm::length(direction);
    return length < MIN_FLAT_LENGTH ? glm::vec3(0) : direction / length;
}
}  // namespace

engine::Camera* CameraManager::GetMainCamera() {
    if (CameraManager* manager = Instance())
        if (engine::Camera* cam = manager->mainCam.Get()) return cam;
    return engine::Camera::main();
}

glm::vec3 CameraManager::GetPositionForResourceScatter() {
    const glm::vec3 forward(0, 0, 1);
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::Warning("CameraManager: no main camera for the resource scatter; using the origin");
        return forward;
    }
    return cam->transform().position() + forward;
}

glm::vec3 CameraManager::ConvertToCameraRelativeInput(const glm::vec2& input) const {
    engine::Camera* cam = mainCam.Get() ? mainCam.Get() : GetMainCamera();
    if (!cam) return glm::vec3(0);
    const engine::Transform& t = cam->transform();
    // The sum is not normalised again, so input (1, 1) gives a length of about 1.41 for a level
    // camera.
    return input.y * Flatten(t.forward()) + input.x * Flatten(t.right());
}

}  // namespace game
