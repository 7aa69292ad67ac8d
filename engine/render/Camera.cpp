// Camera projection and coordinate conversions.
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Camera space looks along −z while the transform looks along +z.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}  // namespace

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

glm::mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // Applied right to left: flip z, rotate, then move. Unrotated at the origin, the camera-space
    // point (0, 0, -5) becomes (0, 0, 5), five units along the transform's forward.
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) * kFlipZ;
}

glm::mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    // The size is half the height, and the width follows from the aspect: size 5 at aspect 2 shows
    // 20 by 10 world units.
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    // Points in front have a negative z in camera space, so negating it makes the distance
    // positive there.
    const float distance = -view.z;
    // Projected extents of the view at this distance (for a point behind the camera the signs
    // flip, as a projection does).
    const float halfHeight = orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * aspect();
    // In perspective the extents shrink to 0 at the eye's own depth; such a point lands on the
    // centre, 0.5, instead of dividing by zero.
    const float nx = halfWidth != 0.0f ? view.x / halfWidth : 0.0f;
    const float ny = halfHeight != 0.0f ? view.y / halfHeight : 0.0f;
    // Shifts -1..1 to 0..1. With orthographic size 5, a point 2.5 above the axis has ny 0.5 and a
    // viewport y of 0.75.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, distance};
}

// Undoes WorldToViewportPoint step by step, so both must use the same extents. In perspective a z
// of 0 gives the camera position whatever x and y are, because the extents are 0 there.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float distance = viewport.z;
    const float halfHeight = orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * aspect();
    // The reverse mapping: viewport y 0.75 becomes 0.5, times a half height of 5 gives 2.5. The
    // distance is negated back to camera space.
    const glm::vec4 view((viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, -distance,
                         1.0f);
    return glm::vec3(cameraToWorldMatrix() * view);
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 origin = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    // Orthographic rays are parallel, so the viewport point moves only the origin, not the
    // direction.
    if (orthographic) return {origin, glm::normalize(transform().forward())};
    // The point at distance 1 fixes the direction even when the near plane is at 0.
    const glm::vec3 eye = transform().position();
    return {origin, glm::normalize(ViewportToWorldPoint(glm::vec3(viewport, 1.0f)) - eye)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // The z of 0 is only a filler that the vec2 conversion drops; ViewportPointToRay puts in the
    // near plane distance itself.
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

Camera* Camera::main() {
    // Nothing is cached: each call walks the registered cameras and reads their tags again, so a
    // caller has to expect nullptr or a different camera next time.
    for (Camera* c : RenderSystem::Get().cameras())
        if (c->gameObject().tag() == "MainCamera" && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return RenderSystem::Get().cameras(); }

void Camera::OnEnable() { RenderSystem::Get().AddCamera(*this); }
void Camera::OnDisable() { RenderSystem::Get().RemoveCamera(*this); }

}  // namespace engine
