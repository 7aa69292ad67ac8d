// Single-finger touch tracking: the start/continue/end events, normalized positions and deltas,
// smoothing of the trailing position, and which finger is taken.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/heroes/HeroBoard.h"

using namespace game;
using heroes_test::HeroBoard;

namespace {

// One event as it was raised. All three events go into one list, so their order relative to each
// other can be checked too.
struct Raised {
    char kind;  // 's'tart, 'c'ontinue, 'e'nd
    InputManager::TouchData data;
};

class InputManagerTest : public HeroBoard {
protected:
    // Call it after Build: the input manager does not exist before, and a new board would have a
    // new one without these subscriptions.
    void Record() {
        input->TouchStartEvent.Subscribe([this](InputManager::TouchData d) { raised.push_back({'s', d}); });
        input->TouchContinueEvent.Subscribe([this](InputManager::TouchData d) { raised.push_back({'c', d}); });
        input->TouchEndEvent.Subscribe([this](InputManager::TouchData d) { raised.push_back({'e', d}); });
    }
    // The events as one letter each, so a whole gesture can be compared with a string such as
    // "scce".
    std::string Kinds() const {
        std::string s;
        for (const Raised& r : raised) s += r.kind;
        return s;
    }
    std::vector<Raised> raised;
};

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

}  // namespace

TEST_F(InputManagerTest, OneStartAContinueEveryLaterFrameAndOneEnd) {
    Build();
    Record();
    // Positions are divided by the screen width on both axes.
    const glm::vec3 start(540.0f / 1080, 960.0f / 1080, 0);
    // 648 - 540 = 108 pixels, which is 0.1 of the width. The y value is 960 / 1080, about 0.889,
    // and stays the same.
    const glm::vec3 moved(648.0f / 1080, 960.0f / 1080, 0);

    fingers.Press(0, {540, 960}).Step();
    EXPECT_EQ(input->touchState, InputManager::TouchState::Start);
    fingers.Move(0, {648, 960}).Step();
    EXPECT_EQ(input->touchState, InputManager::TouchState::Continue);
    fingers.Step();
    fingers.Release(0, {648, 960}).Step();
    EXPECT_EQ(input->touchState, InputManager::TouchState::End);
    // The end state lasts a single frame. The idle frames after it must raise nothing, which the
    // event string below confirms.
    fingers.Step();
    EXPECT_EQ(input->touchState, InputManager::TouchState::None);
    fingers.Step(3);

    // Press, move, rest, release: one letter per frame. This is an ASSERT because the lines below
    // index into the list.
    ASSERT_EQ(Kinds(), "scce");
    ExpectVec(raised[0].data.initialPos, start);
    ExpectVec(raised[0].data.currentPos, start);
    ExpectVec(raised[1].data.currentPos, moved);
    ExpectVec(raised[1].data.absoluteDelta, moved - start);
    ExpectVec(raised[1].data.frameDelta, moved - start);
    EXPECT_EQ(raised[1].data.currentFinger.phase, engine::TouchPhase::Moved);
    // The finger rested in this frame. Without smoothing set, the trailing position has already
    // caught up, so no movement is left over.
    ExpectVec(raised[2].data.frameDelta, glm::vec3(0));
    EXPECT_EQ(raised[2].data.currentFinger.phase, engine::TouchPhase::Stationary);
    ExpectVec(raised[3].data.currentPos, moved);
    // Unlike the event data, this position is in raw pixels and is not divided by the width.
    EXPECT_EQ(input->fingerScreenPos, glm::vec3(648, 960, 0));
}

TEST_F(InputManagerTest, SmoothingLetsTheTrailingPositionCloseTheGapExponentially) {
    Build();
    input->frameDeltaSmoothing = 0.1f;
    Record();
    fingers.Press(0, {540, 960}).Step();
    fingers.Move(0, {648, 960}).Step();
    fingers.Step();
    fingers.Step();
    ASSERT_EQ(Kinds(), "sccc");
    // The smoothing time of 0.1 s gives a rate of 10 per second, so one frame keeps exp(-10/60),
    // about 0.846 of the gap. The first move reports the full 0.1, the next frames about 0.0846
    // and 0.0717, although the finger no longer moves.
    const float keep = std::exp(-10.0f * static_cast<float>(FRAME));  // the gap left after a frame
    EXPECT_NEAR(raised[1].data.frameDelta.x, 0.1f, 1e-5f);
    EXPECT_NEAR(raised[2].data.frameDelta.x, 0.1f * keep, 1e-5f);
    EXPECT_NEAR(raised[3].data.frameDelta.x, 0.1f * keep * keep, 1e-5f);
}

TEST_F(InputManagerTest, FurtherFingersAreIgnoredUntilTheTrackedOneLifts) {
    Build();
    Record();
    fingers.Press(0, {540, 960}).Step();
    fingers.Press(1, {700, 1200}).Step();
    fingers.Move(1, {800, 1300}).Step();
    fingers.Release(1, {800, 1300}).Step();
    EXPECT_EQ(input->activeFinger, 0);
    fingers.Release(0, {540, 960}).Step();
    // The three frames in which finger 1 presses, moves and lifts show up only as continue events
    // of finger 0.
    EXPECT_EQ(Kinds(), "sccce");
    for (const Raised& r : raised) EXPECT_EQ(r.data.currentFinger.fingerId, 0);

    // Once it has ended, the next press is a new touch.
    fingers.Tap({300, 300}, 2);
    EXPECT_EQ(Kinds(), "scccese");
}

TEST_F(InputManagerTest, WithoutASurfaceFingerTheFingerThatBeganThisFrameIsTaken) {
    Build();
    Record();
    // Both fingers rest on the button, so the touch surface hears of neither.
    fingers.Press(5, {100, 100}).Step(2);
    fingers.Press(6, {150, 150}).Step();
    EXPECT_EQ(Kinds(), "");
    input->OnPointerDown();
    EXPECT_EQ(input->activeFinger, 6);
    fingers.Release(5, {100, 100}).Release(6, {150, 150}).Step();
    EXPECT_EQ(Kinds(), "se");

    // With both fingers gone, the call has nothing to track. It logs a warning and leaves the
    // state at None, so no touch starts.
    fingers.Step(2);
    input->OnPointerDown();
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "OnPointerDown is called but there is no finger!"));
    EXPECT_EQ(input->touchState, InputManager::TouchState::None);
}
