// Camera lookups: the scene's main camera with its fallback, the scatter point, relative input.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "interface/CameraManager.h"

using namespace game;

namespace {
// Checks how CameraManager picks a camera and how it turns camera poses into a scatter point and a
// ground direction. The scenes hold a camera tagged MainCamera, an untagged one, both or none, and
// this helper adds the tag on request. The tag marks the platform's main camera, while mainCam is
// the manager's own choice, so the tests can tell which of the two was used. Each BuildScene
// replaces the previous scene, and camera pointers are refilled with it.
engine::Camera& MakeCamera(engine::Scene& s, const char* name, bool mainTag) {
    engine::GameObject& o = s.CreateObject(name);
    if (mainTag) o.SetTag("MainCamera");
    return o.AddComponent<engine::Camera>();
}
}  // namespace

TEST(CameraManager, MainCameraIsTheScenesOrThePlatforms) {
    engine::Harness h;
    engine::Camera* platformMain = nullptr;
    engine::Camera* battleCam = nullptr;
    h.BuildScene([&](engine::Scene& s) { platformMain = &MakeCamera(s, "Main", true); });
    EXPECT_EQ(CameraManager::GetMainCamera(), platformMain);

    // Both candidates exist here, and the untagged camera assigned to mainCam wins over the tagged
    // one.
    h.BuildScene([&](engine::Scene& s) {
        platformMain = &MakeCamera(s, "Main", true);
        battleCam = &MakeCamera(s, "BattleCam", false);
        s.CreateObject("Cameras").AddComponent<CameraManager>().mainCam = battleCam;
    });
    EXPECT_EQ(CameraManager::GetMainCamera(), battleCam);

    // With neither a manager nor a tagged camera the answer is null, not a camera left from the
    // scene before.
    h.BuildScene([](engine::Scene&) {});
    EXPECT_EQ(CameraManager::GetMainCamera(), nullptr);
}

TEST(CameraManager, ScatterPointIsOneUnitBeforeThePlatformCamera) {
    engine::Harness h;
    h.BuildScene([](engine::Scene&) {});
    // Without a camera the point is counted from the world origin, and a warning is logged.
    EXPECT_EQ(CameraManager::GetPositionForResourceScatter(), glm::vec3(0, 0, 1));
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "no main camera"));

    h.BuildScene([](engine::Scene& s) {
        engine::Camera& cam = MakeCamera(s, "Main", true);
        cam.transform().SetPosition({2, 10, -6});
        // Tilted down: the scatter point follows world forward, not the view direction.
        cam.transform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0)));
        // A second camera is assigned to mainCam to show that the scatter point ignores it: {2,
        // 10, -6} plus {0, 0, 1} gives {2, 10, -5}. Following the tilted view instead would give
        // about {2, 9.13, -5.5}.
        engine::Camera& other = MakeCamera(s, "Other", false);
        s.CreateObject("Cameras").AddComponent<CameraManager>().mainCam = &other;
    });
    const glm::vec3 p = CameraManager::GetPositionForResourceScatter();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(p.z, -5);
}

TEST(CameraManager, InputRelativeToTheCameraOnTheGround) {
    struct Case {
        const char* name;
        float yawDegrees, pitchDegrees;
        glm::vec2 input;
        glm::vec3 expected;
    };
    // Forward is flattened to the ground and brought back to length 1: at 45 degrees of pitch the
    // flat part is about 0.707, yet the result is 1. Input {1, 1} keeps its length of about 1.41.
    // Looking straight down leaves no flat forward to normalize, so just the sideways part
    // remains.
    const Case cases[] = {
        {"looking ahead", 0, 0, {1, 1}, {1, 0, 1}},
        {"tilted down keeps full length", 0, 45, {0, 1}, {0, 0, 1}},
        {"turned right", 90, 30, {0, 1}, {1, 0, 0}},
        {"straight down: forward flattens to nothing", 0, 90, {1, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Harness h;
        CameraManager* manager = nullptr;
        h.BuildScene([&](engine::Scene& s) {
            engine::Camera& cam = MakeCamera(s, "Main", true);
            // The right-hand factor acts first: pitch about the camera's X axis, then yaw about
            // world Y. In the other order the yawed cases would end up rolled.
            cam.transform().SetRotation(glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0)) *
                                        glm::angleAxis(glm::radians(c.pitchDegrees), glm::vec3(1, 0, 0)));
            manager = &s.CreateObject("Cameras").AddComponent<CameraManager>();
            manager->mainCam = &cam;
        });
        const glm::vec3 got = manager->ConvertToCameraRelativeInput(c.input);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << i;
    }
}
