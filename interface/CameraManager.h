// The scene's main camera for screen/world conversions, and two camera helpers.
#pragma once

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "engine/render/Camera.h"
#include "foundation/MonoSingleton.h"

namespace game {

class CameraManager : public MonoSingleton<CameraManager> {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("mainCam", mainCam);
        w.Optional("gameCam", gameCam);
    }
    engine::Ref<engine::Camera> mainCam;      // content: the camera the scene is seen through
    engine::Ref<engine::Transform> gameCam;   // content: the battle's camera rig (read by no code)

    // This scene's mainCam; without a CameraManager (or with none assigned) the platform's current
    // main camera; nullptr when there is no camera at all, which callers must handle.
    static engine::Camera* GetMainCamera();
    // The platform's current main camera's position plus one unit along world forward (+z): where
    // decorative currency icons spray out outside a battle. Without any camera, (0, 0, 1) with a
    // warning.
    static glm::vec3 GetPositionForResourceScatter();
    // A 2-D input (x sideways, y forwards) as a horizontal world direction relative to mainCam:
    // input.y × flattened forward + input.x × flattened right, each flattened direction normalised
    // (zero when shorter than 0.00001). Zero without a camera.
    glm::vec3 ConvertToCameraRelativeInput(const glm::vec2& input) const;
};

}  // namespace game
