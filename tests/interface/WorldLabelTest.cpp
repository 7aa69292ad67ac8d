// World labels: the caption stays at the screen point of its object every frame, hides while the
// object is inactive or behind the camera, and goes when the object goes.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/CameraManager.h"
#include "interface/WorldLabel.h"
#include "interface/WorldLabelLayer.h"

using namespace game;

namespace {

// Puts a labelled object in front of a known camera and compares the caption's place on the canvas
// with one worked out separately from the same camera. SetUp builds the camera, the label layer
// and the target; the tests move or switch the target, run a frame with h.Step and read the
// result. The label's UI object hangs under the layer and not under the target, so hiding and
// removing it do not follow from the hierarchy.
struct WorldLabelTest : ::testing::Test {
    engine::Harness h;
    engine::Camera* camera = nullptr;
    engine::RectTransform* layer = nullptr;
    engine::GameObject* target = nullptr;
    WorldLabel* label = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        h.BuildScene([&](engine::Scene& s) {
            engine::GameObject& camObject = s.CreateObject("Main Camera");
            camObject.SetTag("MainCamera");
            camObject.transform().SetPosition({0, 20, -10});
            camObject.transform().LookAt({0, 0, 0});
            camera = &camObject.AddComponent<engine::Camera>();
            s.CreateObject("CameraManager").AddComponent<CameraManager>().mainCam = camera;

            engine::GameObject& hud = engine::CreateUiObject(s, "Hud");
            hud.AddComponent<engine::Canvas>().SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
            engine::GameObject& labels = engine::CreateUiObject("WorldLabels", &hud.transform());
            layer = engine::GetRectTransform(labels);
            // The layer has to cover the whole screen, because Expected turns viewport fractions
            // into positions by multiplying them by its size.
            layer->Stretch();
            labels.AddComponent<WorldLabelLayer>();

            target = &s.CreateObject("Bin");
            label = &target->AddComponent<WorldLabel>();
            label->caption = "Drop to remove";
            label->look.worldOffset = {0, 1, 0};
            label->look.screenOffset = {0, -40};
        });
        h.Step();
    }

    // Redoes the placement by hand: project the point 1 above the target, scale it by the layer,
    // then go down 40. On a 1080 by 1920 layer a viewport point of (0.5, 0.5) gives (540, 960),
    // then (540, 920). Both offsets must match those in SetUp. The depth is dropped, so the result
    // is useful only for points in front of the camera.
    glm::vec2 Expected() const {
        const glm::vec3 v = camera->WorldToViewportPoint(target->transform().position() + glm::vec3(0, 1, 0));
        return glm::vec2(v) * layer->size() + glm::vec2(0, -40);
    }
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

}  // namespace

TEST_F(WorldLabelTest, TracksItsObjectEveryFrameWithCaptionAndBacking) {
    ASSERT_TRUE(label->label);
    EXPECT_TRUE(label->label->IsChildOf(*layer));
    EXPECT_EQ(label->text->text(), "Drop to remove");
    EXPECT_FALSE(label->text->raycastTarget());
    const engine::Image* backing = label->label->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(backing, nullptr);
    EXPECT_FALSE(backing->raycastTarget());
    EXPECT_TRUE(label->IsShown());
    ExpectNear(label->label->anchoredPosition(), Expected());

    for (const glm::vec3& p : {glm::vec3(4, 0, 2), glm::vec3(-3, 0, -4), glm::vec3(0, 2, 6)}) {
        SCOPED_TRACE(p.x);
        target->transform().SetPosition(p);
        h.Step();
        ExpectNear(label->label->anchoredPosition(), Expected());
    }
    // Near the edge of the screen the label stays whole on it.
    target->transform().SetPosition({-60, 0, 0});
    h.Step();
    const glm::vec2 size = label->label->size();
    const float offscreen = camera->WorldToViewportPoint(target->transform().position()).x;
    // Makes sure the clamp is really needed here: the target's own point lies outside the 0 to 1
    // viewport range, on either side.
    EXPECT_TRUE(offscreen < 0.0f || offscreen > 1.0f) << offscreen;
    // The position is the label's centre, so half its width must fit on both sides: a label 200
    // wide on a layer 1080 wide stays between 100 and 980.
    EXPECT_LE(label->label->anchoredPosition().x + size.x * 0.5f, layer->size().x + 0.01f);
    EXPECT_GE(label->label->anchoredPosition().x - size.x * 0.5f, -0.01f);

    label->SetCaption("Boss");
    EXPECT_EQ(label->text->text(), "Boss");
}

TEST_F(WorldLabelTest, HidesWithItsObjectAndBehindTheCameraAndGoesWithIt) {
    // Held apart from the component, which dies with the target; the Ref can still be asked
    // afterwards whether the label's object is gone.
    engine::Ref<engine::RectTransform> shown = label->label;
    target->SetActive(false);
    h.Step();
    EXPECT_FALSE(shown->gameObject().activeSelf());
    EXPECT_FALSE(label->IsShown());

    target->SetActive(true);
    target->transform().SetPosition({2, 0, 1});
    h.Step();
    EXPECT_TRUE(label->IsShown());
    ExpectNear(shown->anchoredPosition(), Expected());

    // Seen from the camera at (0, 20, -10) the tracked point lies at (0, 21, -20), while the view
    // runs along (0, -20, 10); the dot product is -620, so the point is behind.
    target->transform().SetPosition({0, 40, -30});  // behind the camera
    h.Step();
    EXPECT_FALSE(label->IsShown());
    target->transform().SetPosition({0, 0, 0});
    h.Step();
    EXPECT_TRUE(label->IsShown());

    engine::Destroy(target);
    h.Step();
    EXPECT_TRUE(shown.IsEmpty());
}

TEST_F(WorldLabelTest, NoBackingWhenItsAlphaIsZero) {
    engine::GameObject& plain = h.engine().activeScene().CreateObject("Plain");
    auto& bare = plain.AddComponent<WorldLabel>();
    // Added while active: the label is made at once, with the default backing.
    ASSERT_TRUE(bare.label);
    engine::GameObject& other = h.engine().activeScene().CreateObject("Other");
    // Switched off before the component is added, so the look can be changed in time; on an active
    // object the label would already exist with its default backing.
    other.SetActive(false);
    auto& clear = other.AddComponent<WorldLabel>();
    clear.look.backing.a = 0.0f;
    EXPECT_FALSE(clear.label);  // nothing made before the object is first active
    other.SetActive(true);
    ASSERT_TRUE(clear.label);
    EXPECT_EQ(clear.label->gameObject().GetComponent<engine::Image>(), nullptr);
    // With no backing image the text sits on the label's own object.
    EXPECT_EQ(clear.label->gameObject().GetComponent<engine::Text>(), clear.text.Get());
}
