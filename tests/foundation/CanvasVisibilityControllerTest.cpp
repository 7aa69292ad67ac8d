// Fading visibility: touches blocked only when fully shown, toggling, game or real time.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/CanvasVisibilityController.h"

using namespace engine;
using game::CanvasVisibilityController;

namespace {

// The tests build a popup in a headless scene, call Show, Hide or Toggle, and step frames of a
// sixtieth of a second. Those calls set the alpha's target; the stepped frames move its current
// value towards that target and pass it on to the canvas group found below the controller. Checks
// right after a call therefore look at the target, while checks after a step look at the current
// value and at what the group reports.
constexpr double FRAME = 1.0 / 60.0;

// A canvas with the controller on top and its group on a child, as a popup is laid out.
CanvasVisibilityController& BuildPanel(Harness& h, bool startHidden, bool realTime = false) {
    CanvasVisibilityController* controller = nullptr;
    h.BuildScene([&](Scene& s) {
        GameObject& root = CreateUiObject(s, "Popup");
        root.AddComponent<Canvas>();
        controller = &root.AddComponent<CanvasVisibilityController>();
        // Set inside the build callback because StartsAsConfigured reads alpha and blocking as
        // soon as BuildScene returns, without stepping a frame.
        controller->startHidden = startHidden;
        controller->alpha.useUnscaledTime = realTime;
        CreateUiObject("Panel", &root.transform()).AddComponent<CanvasGroup>();
    });
    return *controller;
}

}  // namespace

TEST(CanvasVisibilityControllerTest, StartsAsConfigured) {
    for (bool startHidden : {true, false}) {
        Harness h;
        CanvasVisibilityController& c = BuildPanel(h, startHidden);
        ASSERT_TRUE(c.canvas) << "found among the children";
        const float expected = startHidden ? 0.0f : 1.0f;
        EXPECT_EQ(c.alpha.currentValue, expected);
        EXPECT_EQ(c.alpha.targetValue, expected);
        EXPECT_EQ(c.canvas->alpha(), expected);
        EXPECT_EQ(c.canvas->blocksRaycasts(), !startHidden);
        EXPECT_EQ(c.alpha.smoothing, 15.0f);
    }
}

TEST(CanvasVisibilityControllerTest, BlocksTouchesOnlyAboveNinetyNinePercent) {
    Harness h;
    CanvasVisibilityController& c = BuildPanel(h, true);
    c.Show();
    bool sawFadingWithoutBlocking = false;
    // 120 frames are two seconds. With smoothing 15 and a multiplier of 1, each frame leaves
    // exp(-0.25), about 78%, of the gap, so the gap falls below 0.01 at the 19th frame.
    for (int frame = 0; frame < 120; ++frame) {
        h.Step(1, FRAME);
        const float current = c.alpha.currentValue;
        EXPECT_EQ(c.canvas->alpha(), current);
        EXPECT_EQ(c.canvas->blocksRaycasts(), current > 0.99f) << "frame " << frame << " alpha " << current;
        // Without this flag, an alpha that jumped from 0 to 1 in one frame would pass every check
        // in the loop.
        if (current > 0.5f && current <= 0.99f) sawFadingWithoutBlocking = true;
    }
    EXPECT_TRUE(sawFadingWithoutBlocking);
    EXPECT_EQ(c.alpha.currentValue, 1.0f) << "snaps once within 0.01";
    EXPECT_TRUE(c.canvas->blocksRaycasts());

    c.Hide();
    h.Step(1, FRAME);
    EXPECT_LT(c.alpha.currentValue, 0.99f);
    EXPECT_FALSE(c.canvas->blocksRaycasts()) << "a screen fading out lets touches through at once";
}

TEST(CanvasVisibilityControllerTest, ToggleTwiceRestoresTheTarget) {
    for (bool startHidden : {true, false}) {
        Harness h;
        CanvasVisibilityController& c = BuildPanel(h, startHidden);
        const float first = c.alpha.targetValue;
        c.Toggle();
        // The target is either 0 or 1, so 1 - first is the opposite state.
        EXPECT_EQ(c.alpha.targetValue, 1.0f - first);
        h.Step(3, FRAME);  // mid-fade: the target decides, not the current value
        c.Toggle();
        EXPECT_EQ(c.alpha.targetValue, first);
    }
}

TEST(CanvasVisibilityControllerTest, GameTimeFadeHoldsWhilePausedRealTimeFadeGoesOn) {
    struct Case {
        bool realTime;
        bool moves;
    };
    for (const Case& k : {Case{false, false}, Case{true, true}}) {
        Harness h;
        CanvasVisibilityController& c = BuildPanel(h, true, k.realTime);
        h.SetTimeScale(0);
        h.Step(1, FRAME);  // the scale applies from the next frame
        c.Show();
        h.Step(30, FRAME);
        // The two checks together rule out a value in between: a fade either passed 0.9 in its
        // half second or never left 0.
        EXPECT_EQ(c.alpha.currentValue > 0.9f, k.moves) << "real time " << k.realTime;
        EXPECT_EQ(c.alpha.currentValue == 0.0f, !k.moves) << "real time " << k.realTime;
    }
}
