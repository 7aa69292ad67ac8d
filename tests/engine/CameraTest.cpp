// Camera conversions between world, viewport, screen and rays, and the choice of the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Quaternion products apply from right to left: roll about z first, then pitch about x, then yaw
// about y. A positive pitch lowers the view: 60 degrees turns forward (0, 0, 1) into about (0,
// -0.87, 0.5).
glm::quat Rotation(float pitchDown, float yaw, float roll = 0.0f) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDown), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}

// The orthographic flag decides how fovOrSize is read, both when the camera is set up and when the
// expected positions are worked out.
struct Pose {
    const char* name;
    glm::vec3 position;
    glm::quat rotation;
    bool orthographic;
    float fovOrSize;  // vertical field of view in degrees, or orthographic size
};

struct ScreenSize {
    int width;
    int height;
};

// The names become part of the generated test names, so they must be unique and consist of
// letters, digits or underscores.
const Pose kPoses[] = {
    {"Identity", {0, 0, 0}, Rotation(0, 0), false, 60},
    {"Rotated", {3, 2, -5}, Rotation(10, 35, 5), false, 50},
    {"LookingDown60", {0, 12, -7}, Rotation(60, 0), false, 40},
    {"OrthographicDown60", {0, 12, -7}, Rotation(60, 0), true, 6},
    {"OrthographicRotated", {-4, 3, 8}, Rotation(25, 120, -10), true, 3.5f},
};

// Readable test parameters in failure messages.
void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }
// Google Test finds these printers by argument-dependent lookup, so they have to stay in the same
// namespace as the types they print.
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// The first two share the aspect 0.5625 at different sizes, which tells an error in pixel scale
// from one in aspect. The third is wider than tall.
const ScreenSize kScreens[] = {{1080, 1920}, {540, 960}, {1920, 1080}};

// Points given by where they should appear: (sx, sy) from −1 to 1 across the view, d in front.
struct Sample {
    float sx, sy, d;
};
// Covers the centre, points near the edges and an exact corner. The distances, 0.5 to 60, lie
// between the near plane at 0.3 and the far plane at 100.
const Sample kSamples[] = {{0, 0, 10}, {-0.8f, 0.9f, 3}, {0.95f, -0.7f, 25}, {0.3f, 0.6f, 0.5f}, {-1, -1, 60}};

class ScreenSizeScope {
public:
    // The screen size is shared state, so the old one is read in the initializers, before the body
    // replaces it, and the destructor puts it back even when a test fails early.
    ScreenSizeScope(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
    ~ScreenSizeScope() { Screen::SetSize(w_, h_); }

private:
    int w_, h_;
};

// Needs a running engine, so the Harness comes first. Near and far planes are set explicitly
// because the ray and depth checks depend on them.
Camera& MakeCamera(const Pose& pose) {
    GameObject& o = CreateGameObject("Camera");
    o.transform().SetPositionAndRotation(pose.position, pose.rotation);
    Camera& c = o.AddComponent<Camera>();
    c.orthographic = pose.orthographic;
    if (pose.orthographic) c.orthographicSize = pose.fovOrSize;
    else c.fieldOfView = pose.fovOrSize;
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 100.0f;
    return c;
}

// Removes the part of v that runs along the ray and measures the rest, which is right only for a
// unit direction. Points behind the origin also give 0, so the caller checks the side separately.
float DistanceToLine(const Ray& ray, const glm::vec3& p) {
    const glm::vec3 v = p - ray.origin;
    return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

}  // namespace

class CameraRoundTrip : public ::testing::TestWithParam<std::tuple<Pose, ScreenSize>> {};

TEST_P(CameraRoundTrip, WorldScreenWorldAndRaysAgree) {
    const auto& [pose, screen] = GetParam();
    // Declared before the Harness, so the old size returns only after the engine has been torn
    // down.
    ScreenSizeScope size(screen.width, screen.height);
    Harness h;
    Camera& cam = MakeCamera(pose);
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    EXPECT_FLOAT_EQ(cam.aspect(), aspect);

    // The camera looks along its local +z, with +x to the right and +y up. The expected values use
    // these axes and none of the camera's own conversions.
    const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = pose.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = pose.rotation * glm::vec3(0, 1, 0);
    const glm::mat4 viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();

    for (const Sample& s : kSamples) {
        SCOPED_TRACE("sample (" + std::to_string(s.sx) + ", " + std::to_string(s.sy) + ", " + std::to_string(s.d) +
                     ")");
        // The vertical extent is fixed by the field of view (or size); the horizontal one follows the aspect.
        const float halfHeight =
            pose.orthographic ? pose.fovOrSize : s.d * std::tan(glm::radians(pose.fovOrSize) * 0.5f);
        const float halfWidth = halfHeight * aspect;
        // For Identity at 1080x1920 and the sample (-0.8, 0.9, 3), half the height is 3 * tan(30°)
        // = 1.732 and half the width 0.974, so the point is about (-0.779, 1.559, 3). It should
        // appear at pixel (108, 1824) with depth 3.
        const glm::vec3 world = pose.position + forward * s.d + right * (s.sx * halfWidth) + up * (s.sy * halfHeight);
        const glm::vec3 expectedScreen((s.sx + 1) * 0.5f * static_cast<float>(screen.width),
                                       (s.sy + 1) * 0.5f * static_cast<float>(screen.height), s.d);

        const glm::vec3 onScreen = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(onScreen.x, expectedScreen.x, 0.02f);
        EXPECT_NEAR(onScreen.y, expectedScreen.y, 0.02f);
        // The z of a screen point is the distance along the view direction in world units, not a
        // depth buffer value, which is why ScreenToWorldPoint can undo the projection.
        EXPECT_NEAR(onScreen.z, s.d, 1e-3f * s.d);

        const glm::vec3 viewport = cam.WorldToViewportPoint(world);
        EXPECT_NEAR(viewport.x, (s.sx + 1) * 0.5f, 1e-5f);
        EXPECT_NEAR(viewport.y, (s.sy + 1) * 0.5f, 1e-5f);
        const glm::vec3 viaViewport = cam.ViewportToScreenPoint(viewport);
        EXPECT_NEAR(viaViewport.x, onScreen.x, 0.02f);
        EXPECT_NEAR(viaViewport.y, onScreen.y, 0.02f);

        const glm::vec3 back = cam.ScreenToWorldPoint(onScreen);
        // The tolerance grows with distance, because the same error on screen moves a far point
        // further.
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f * (1 + s.d));
        const glm::vec3 backFromViewport = cam.ViewportToWorldPoint(viewport);
        EXPECT_NEAR(glm::length(backFromViewport - world), 0.0f, 1e-3f * (1 + s.d));

        // The drawer's matrices put the point at the same place.
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        // The division by w makes the perspective; for an orthographic projection w is 1 and it
        // changes nothing.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_NEAR(ndc.x, s.sx, 1e-4f);
        EXPECT_NEAR(ndc.y, s.sy, 1e-4f);
        if (s.d >= cam.nearClipPlane) {
            // Points between the near and far planes fall in the -1 to 1 depth range, with a small
            // allowance for rounding.
            EXPECT_GE(ndc.z, -1.0f - 1e-4f);
            EXPECT_LE(ndc.z, 1.0f + 1e-4f);
        }

        // Only x and y are passed on, so the ray has to find the point again without its depth.
        const Ray ray = cam.ScreenPointToRay(glm::vec2(onScreen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Rays start on the near plane, not at the camera's position: measured along forward, the
        // origin is 0.3 away.
        EXPECT_NEAR(glm::dot(ray.origin - pose.position, forward), cam.nearClipPlane, 1e-4f);
        EXPECT_NEAR(DistanceToLine(ray, world), 0.0f, 1e-3f * (1 + s.d));
        // The line distance cannot tell front from back, so this makes sure the point lies ahead
        // of the ray's origin.
        EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0.0f);
        if (pose.orthographic) {
            // Orthographic rays are parallel, so they point along forward wherever they start on
            // the screen.
            EXPECT_NEAR(glm::length(ray.direction - forward), 0.0f, 1e-5f);
        }
    }
}

// Five poses by three screens give 15 tests, with names such as Rotated_540x960.
INSTANTIATE_TEST_SUITE_P(PosesAndScreens, CameraRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kPoses), ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                             const Pose& p = std::get<0>(info.param);
                             const ScreenSize& s = std::get<1>(info.param);
                             return std::string(p.name) + "_" + std::to_string(s.width) + "x" +
                                    std::to_string(s.height);
                         });

TEST(Camera, PlacementComesFromTheWorldPoseAndIgnoresScale) {
    Harness h;
    const Pose pose{"Down", {2, 9, -6}, Rotation(55, -30), false, 45};
    Camera& plain = MakeCamera(pose);

    GameObject& rig = CreateGameObject("Rig");
    rig.transform().SetPositionAndRotation({10, 0, 3}, Rotation(0, 70));
    // An uneven scale above a rotated child would shear a view matrix taken straight from the full
    // transform, so this parent shows that scale is left out.
    rig.transform().SetLocalScale(glm::vec3(3, 0.5f, 2));
    GameObject& child = CreateGameObject("Camera", &rig.transform());
    // Sets the world pose after parenting, so the child ends up exactly where the plain camera is
    // in spite of the rig's own position and rotation.
    child.transform().SetPositionAndRotation(pose.position, pose.rotation);
    Camera& parented = child.AddComponent<Camera>();
    parented.fieldOfView = pose.fovOrSize;

    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 5), glm::vec3(-3, 0, 12)}) {
        const glm::vec3 a = plain.WorldToScreenPoint(p);
        const glm::vec3 b = parented.WorldToScreenPoint(p);
        EXPECT_NEAR(glm::length(a - b), 0.0f, 0.05f);
    }
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Harness h;
    // The tag is set before the component is added, so the camera is already tagged when it joins.
    auto make = [](const char* name, bool tagged) -> Camera& {
        GameObject& o = CreateGameObject(name);
        if (tagged) o.SetTag("MainCamera");
        return o.AddComponent<Camera>();
    };
    EXPECT_EQ(Camera::main(), nullptr);
    make("untagged", false);
    Camera& disabled = make("disabled", true);
    // This one comes before "first" in creation order, so picking "first" proves that disabled
    // cameras are passed over.
    disabled.SetEnabled(false);
    Camera& first = make("first", true);
    Camera& second = make("second", true);

    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // Deactivating the object rules its camera out just as disabling the component does. The
    // untagged camera is still enabled here, yet it is not used as a fallback.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &disabled);
    EXPECT_EQ(Camera::allCameras().size(), 2u);  // "untagged" and "disabled"
}
