// Cameras: projection, conversions between world, viewport and screen, and the main camera.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/render/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A camera looks along its transform's forward (+z) with its up (+y); scale is ignored. It covers
// the whole screen, so its aspect is the screen's. Coordinates:
//   viewport  (0,0) bottom-left to (1,1) top-right;
//   screen    pixels, origin bottom-left, y up (Screen::width() × Screen::height());
//   the z of a viewport or screen point is the distance in world units in front of the camera,
//   measured along its forward axis (negative behind it).
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;        // vertical, degrees (perspective)
    float orthographicSize = 5.0f;    // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth: a higher depth draws on top.
    float depth = 0.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn, one bit per layer

    float aspect() const;  // width / height of the screen
    int pixelWidth() const;
    int pixelHeight() const;

    // Camera space: x right, y up, looking along −z (the usual convention for projection matrices).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    // Maps camera space to clip space with depth −1 (near) to 1 (far).
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // The ray starts on the near plane; perspective rays leave the eye, orthographic ones run along forward.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

    // The first enabled camera tagged "MainCamera" (in the order cameras were enabled), or nullptr.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
