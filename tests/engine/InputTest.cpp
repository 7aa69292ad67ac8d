// Finger phases, tap counts, key edges and focus loss, driven through injected raw events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/backend/headless/Harness.h"
#include "tests/common/FingerPhases.h"

using namespace engine;

namespace {

// Raw events queued before a frame.
using RawEvents = std::function<void(Harness&)>;
using PhaseCase = gk::test::FingerCase<RawEvents>;

}  // namespace

// Each row lists frames as a pair: what to inject before the frame, and how the touches must read
// after it. A touch reads as id, phase and position, with the movement since the last frame behind
// a plus sign, so going from 10,10 to 15,12 gives +5,2. A dash stands for no touches.
TEST(Input, FingerPhasesFollowRawEvents) {
    // The helpers return closures, so an event is injected only when its frame's turn comes. They
    // capture by value because they outlive the helper call.
    auto press = [](int id, float x, float y) { return [=](Harness&) { Input::InjectPress(id, {x, y}); }; };
    auto move = [](int id, float x, float y) { return [=](Harness&) { Input::InjectMove(id, {x, y}); }; };
    auto release = [](int id, float x, float y) { return [=](Harness&) { Input::InjectRelease(id, {x, y}); }; };
    auto none = [](Harness&) {};
    const std::vector<PhaseCase> cases = {
        {"press hold move release",
         {{press(0, 10, 10), "0:Began@10,10"},
          {none, "0:Stationary@10,10"},
          {move(0, 15, 12), "0:Moved@15,12+5,2"},
          {release(0, 15, 12), "0:Ended@15,12"},
          {none, "-"}}},
        {"press and release in one frame still shows both",
         {{[](Harness&) {
               // Both events reach the same frame, which shows Began only; Ended is held back for
               // the next frame so that a short tap passes through both phases.
               Input::InjectPress(3, {1, 1});
               Input::InjectRelease(3, {1, 1});
           },
           "3:Began@1,1"},
          {none, "3:Ended@1,1"},
          {none, "-"}}},
        {"moves within a frame add up",
         {{press(0, 0, 0), "0:Began@0,0"},
          {[](Harness&) {
               // The movement counts from the last frame's 0,0 and not from the previous event, so
               // the result is 6,8 rather than 2,8.
               Input::InjectMove(0, {4, 0});
               Input::InjectMove(0, {6, 8});
           },
           "0:Moved@6,8+6,8"}}},
        {"release moves the finger to where it went up",
         {{press(0, 0, 0), "0:Began@0,0"}, {release(0, 3, 4), "0:Ended@3,4+3,4"}}},
        {"cancel",
         {{press(1, 5, 5), "1:Began@5,5"}, {[](Harness&) { Input::InjectCancel(1); }, "1:Canceled@5,5"}, {none, "-"}}},
        {"two fingers keep their own phases",
         {{press(0, 0, 0), "0:Began@0,0"},
          {press(1, 50, 50), "0:Stationary@0,0 1:Began@50,50"},
          {release(0, 0, 0), "0:Ended@0,0 1:Stationary@50,50"},
          {move(1, 60, 50), "1:Moved@60,50+10,0"}}},
        {"focus loss cancels every finger and drops new presses",
         {{press(0, 0, 0), "0:Began@0,0"},
          {[](Harness& h) {
               // Focus goes first, so the press of finger 1 arrives without focus and must never
               // show up.
               h.SetFocus(false);
               Input::InjectPress(1, {9, 9});
           },
           "0:Canceled@0,0"},
          {none, "-"},
          {[](Harness& h) {
               h.SetFocus(true);
               Input::InjectPress(2, {1, 2});
           },
           "2:Began@1,2"}}},
        {"events for a finger that is not down are ignored",
         {{[](Harness&) {
               Input::InjectMove(7, {1, 1});
               Input::InjectRelease(7, {1, 1});
           },
           "-"}}},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows need a new Harness to start with no finger down: one row ends with finger 0
        // still pressed and the next presses it again.
        Harness h;
        gk::test::ExpectFingerFrames(c.frames, true, [&](const RawEvents& before) {
            before(h);
            h.Step();
        });
    }
}

TEST(Input, QuickTapsAtTheSameSpotCountUp) {
    struct Case {
        const char* name;
        glm::vec2 second;
        // Includes the frame that takes in the release.
        int framesBetween;
        int expected;
    };
    const Case cases[] = {
        {"same spot, quickly", {100, 100}, 1, 2},
        {"far away", {400, 100}, 1, 1},
        {"too late", {100, 100}, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Input::InjectPress(0, {100, 100});
        h.Step();
        Input::InjectRelease(0, {100, 100});
        h.Step(c.framesBetween);
        Input::InjectPress(0, c.second);
        h.Step();
        // Stops here when there is no touch, since the next line reads index 0.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected);
    }
}

TEST(Input, GetTouchOutOfRangeIsInvalid) {
    Harness h;
    Input::InjectPress(4, {1, 1});
    h.Step();
    // GetTouch takes a position in the list of touches, FindTouch a finger id: finger 4 is the
    // only touch and so sits at index 0.
    EXPECT_TRUE(Input::GetTouch(0).valid);
    EXPECT_FALSE(Input::GetTouch(1).valid);
    EXPECT_FALSE(Input::GetTouch(-1).valid);
    ASSERT_NE(Input::FindTouch(4), nullptr);
    EXPECT_EQ(Input::FindTouch(5), nullptr);
}

TEST(Input, KeyAndButtonEdgesLastOneFrameEach) {
    Harness h;
    Input::InjectKey(Key::Space, true);
    Input::InjectKey(Key::Space, false);  // a tap shorter than a frame
    Input::InjectMouseButton(MouseButton::Left, true);
    Input::InjectMouseMove({30, 40});
    h.Step();
    // The release was already queued, yet this frame still shows the key as pressed; the up edge
    // follows one frame later.
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));
    // Only the down edge has passed. The button was not released, so it still counts as held.
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST(Input, TouchSwitchedOffHidesFingers) {
    Harness h;
    Input::InjectPress(0, {1, 1});
    h.Step();
    Input::SetTouchEnabled(false);
    // No step in between: switching touch off hides finger 0 at once.
    EXPECT_EQ(Input::touchCount(), 0);
    Input::InjectPress(1, {2, 2});
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::SetTouchEnabled(true);
    Input::InjectPress(2, {3, 3});
    h.Step();
    // Neither finger 0, which was down before the switch, nor finger 1, pressed while touch was
    // off, comes back.
    EXPECT_EQ(gk::test::DescribeTouches(true), "2:Began@3,3");
}
