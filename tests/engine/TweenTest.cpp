// Tween timing on uneven frames, easing, loops, completion and kill, punches, sequences and
// tweens whose target goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Sequence.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TweenShortcuts.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Checks the values that tweens and sequences write after frames of uneven length, and when their
// callbacks run. Most tests animate a float on a component with a linear tween, so that progress
// is simply time over duration and can be computed by hand; others animate transforms or call the
// curve functions directly. A harness must exist before the objects and tweens, because both live
// in its engine, and stepping it is what moves them. Values in mid-flight are compared within this
// tolerance, while end values are mostly compared exactly, because a finished tween has to land on
// its end and not near it.
constexpr float TOLERANCE = 1e-5f;

// A float owned by a component, so tweens of it have a target that can be destroyed.
struct Value : Component {
    float v = 0;
    int completions = 0;
};

// Created in the harness's active scene; call after the Harness exists.
Value& MakeValue(const char* name = "value") { return CreateGameObject(name).AddComponent<Value>(); }

// A linear tween of `value.v` to `end` that counts its completions.
TweenHandle TweenTo(Value& value, float end, float duration) {
    // The lambdas outlive this call, so they hold a copy of the component's address. The same
    // address is passed as the tween's target, by which KillTweens and ActiveCount find the tween
    // and by which it ends when the component is destroyed.
    Value* p = &value;
    return TweenFloat(p, [p] { return p->v; }, [p](float v) { p->v = v; }, end, duration)
        .SetEase(Ease::Linear)
        .OnComplete([p] { ++p->completions; });
}

void StepFrames(Harness& h, const std::vector<double>& frames) {
    for (double dt : frames) h.Step(1, dt);
}

}  // namespace

TEST(TweenTest, EndsExactlyInTheFrameThatCrossesItsEnd) {
    Harness h;
    Value& value = MakeValue();
    // Starting at 2 and ending at 3 makes the progress equal to v - 2, and shows that the tween
    // starts from the current value and not from 0.
    value.v = 2;
    TweenHandle tween = TweenTo(value, 3, 0.12f);
    // Uneven frames of 0.05, 0.013 and 0.07: the third crosses 0.12 (at 0.133).
    h.Step(1, 0.05);
    EXPECT_NEAR(value.v, 2 + 0.05f / 0.12f, TOLERANCE);
    h.Step(1, 0.013);
    EXPECT_NEAR(value.v, 2 + 0.063f / 0.12f, TOLERANCE);
    EXPECT_TRUE(tween.IsActive());
    h.Step(1, 0.07);
    EXPECT_EQ(value.v, 3.0f);  // exactly, not a blend close to it
    EXPECT_EQ(value.completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // Further frames must not report the completion again.
    h.Step(3, 0.05);
    EXPECT_EQ(value.completions, 1);
}

TEST(TweenTest, EasingCurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float overshoot;
        float t;
        float expected;
    };
    // OutBack is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2 with overshoot s. For s = 1.5 at t = 0.5 that
    // is 1 - 0.3125 + 0.375 = 1.0625; for s = 0 the last term vanishes and 0.875 is left, the same
    // as OutCubic.
    const Case cases[] = {
        {Ease::Linear, DEFAULT_OVERSHOOT, 0.3f, 0.3f},
        {Ease::InCubic, DEFAULT_OVERSHOOT, 0.5f, 0.125f},
        {Ease::OutCubic, DEFAULT_OVERSHOOT, 0.5f, 0.875f},
        {Ease::InOutCubic, DEFAULT_OVERSHOOT, 0.25f, 0.0625f},
        {Ease::InOutCubic, DEFAULT_OVERSHOOT, 0.75f, 0.9375f},
        {Ease::OutBack, DEFAULT_OVERSHOOT, 0.5f, 1.0876975f},
        {Ease::OutBack, 1.5f, 0.5f, 1.0625f},
        {Ease::OutBack, 0.0f, 0.5f, 0.875f},  // no overshoot: OutCubic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.overshoot), c.expected, TOLERANCE);
        // Both ends must be exact for each curve, whatever the overshoot, or a finished tween
        // would miss its end value.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f, c.overshoot), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f, c.overshoot), 1.0f);
    }
    // The classic overshoot peaks about 10 % past the end.
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.001f);
}

TEST(TweenTest, NewTweensTakeTheServiceDefaultEase) {
    Harness h;
    Value& before = MakeValue("before");
    Value& after = MakeValue("after");
    // Sets no ease, so the tween takes the service's default.
    auto tweenTo1 = [](Value& value) {
        Value* p = &value;
        return TweenFloat(p, [p] { return p->v; }, [p](float v) { p->v = v; }, 1, 1);
    };
    tweenTo1(before);  // OutCubic unless changed
    // Changed between the two tweens. The first keeps the ease it was created with, so at half
    // time the two values differ: 0.875 and 1.0625.
    h.engine().tweens().SetDefaultEase(Ease::OutBack, 1.5f);
    tweenTo1(after);
    h.Step(1, 0.5);
    EXPECT_NEAR(before.v, 0.875f, TOLERANCE);
    EXPECT_NEAR(after.v, 1.0625f, TOLERANCE);
}

TEST(TweenTest, DelayHoldsThenPassesTheRestOnAndTheStartIsReadWhenItEnds) {
    Harness h;
    Value& value = MakeValue();
    TweenTo(value, 1, 0.1f).SetDelay(0.1f);
    h.Step(1, 0.07);
    value.v = 0.5f;  // changed during the delay: the tween starts from here
    // Total time is 0.12, of which the delay takes 0.1. The remaining 0.02 is a fifth of the
    // tween, so the value is a fifth of the way from 0.5 to 1, that is 0.6.
    h.Step(1, 0.05);  // 0.02 into the tween
    EXPECT_NEAR(value.v, 0.5f + 0.5f * 0.2f, TOLERANCE);
    h.Step(1, 0.08);
    EXPECT_EQ(value.v, 1.0f);
    EXPECT_EQ(value.completions, 1);
}

TEST(TweenTest, LoopsCarryTheRemainderIntoTheNextCycle) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // after each frame of 0.13, 0.1, 0.1 (a 0.1 s cycle from 0 to 1)
        int completionsAtEnd;
    };
    // The frames end at 0.13, 0.23 and 0.33. At 0.13 the second cycle has run 0.03: Restart shows
    // 0.3, and Yoyo, on its way back, shows 0.7. At 0.23 the third cycle shows 0.3 for both types.
    // At 0.33 a tween of three loops is over, while an endless one is in its fourth cycle, where
    // Yoyo again shows 0.7.
    const Case cases[] = {
        {LoopType::Restart, 3, {0.3f, 0.3f, 1.0f}, 1},
        {LoopType::Yoyo, 3, {0.7f, 0.3f, 1.0f}, 1},
        {LoopType::Yoyo, 2, {0.7f, 0.0f, 0.0f}, 1},  // an even Yoyo ends where it started
        {LoopType::Restart, -1, {0.3f, 0.3f, 0.3f}, 0},
        {LoopType::Yoyo, -1, {0.7f, 0.3f, 0.7f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops));
        Harness h;
        Value& value = MakeValue();
        TweenHandle tween = TweenTo(value, 1, 0.1f).SetLoops(c.loops, c.type);
        const double frames[] = {0.13, 0.1, 0.1};
        for (size_t i = 0; i < 3; ++i) {
            h.Step(1, frames[i]);
            EXPECT_NEAR(value.v, c.expected[i], TOLERANCE) << "after frame " << i;
        }
        EXPECT_EQ(value.completions, c.completionsAtEnd);
        // An endless tween reports no completion and stays active.
        EXPECT_EQ(tween.IsActive(), c.completionsAtEnd == 0);
    }
}

TEST(TweenTest, CompletingEndsTheCurrentCycleAndKillingLeavesTheValue) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        double played;  // seconds before the call (0.1 s cycles from 0 to 1)
        bool complete;
        float expected;
        int completions;
    };
    // An endless tween completes to the end of the cycle it is in: 0.25 s is the third cycle,
    // going out to 1, and 0.15 s is the second, coming back to 0. A finite one completes to the
    // end of its last cycle, so four Yoyo loops end at 0 even from the first cycle. Killing at
    // 0.15 s leaves the value half-way, at 0.5.
    const Case cases[] = {
        {"endless restart", LoopType::Restart, -1, 0.25, true, 1.0f, 1},
        {"endless yoyo, going out", LoopType::Yoyo, -1, 0.25, true, 1.0f, 1},
        {"endless yoyo, coming back", LoopType::Yoyo, -1, 0.15, true, 0.0f, 1},
        {"finite yoyo, from its first cycle", LoopType::Yoyo, 4, 0.05, true, 0.0f, 1},
        {"before it began", LoopType::Restart, 1, 0.0, true, 1.0f, 1},
        {"killed", LoopType::Yoyo, -1, 0.15, false, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Value& value = MakeValue();
        TweenHandle tween = TweenTo(value, 1, 0.1f).SetLoops(c.loops, c.type);
        // The case that has not begun takes no step at all, so completing must work on a tween
        // that has not been stepped yet.
        if (c.played > 0) h.Step(1, c.played);
        tween.Kill(c.complete);
        EXPECT_NEAR(value.v, c.expected, TOLERANCE);
        EXPECT_EQ(value.completions, c.completions);
        EXPECT_FALSE(tween.IsActive());
        h.Step(2, 0.05);  // nothing moves afterwards, and a dead handle ignores everything
        tween.Complete();
        EXPECT_NEAR(value.v, c.expected, TOLERANCE);
        EXPECT_EQ(value.completions, c.completions);
    }
}

TEST(TweenTest, FromAppliesTheGivenValueAtOnceAndEndsAtTheCurrentOne) {
    Harness h;
    Value& value = MakeValue();
    value.v = 4;
    // From swaps the ends: the given 1 becomes the start and the current 4 the end. Half-way the
    // value is 1 + 3 * 0.5 = 2.5.
    TweenTo(value, 1, 0.2f).From();
    EXPECT_EQ(value.v, 1.0f);
    h.Step(1, 0.1);
    EXPECT_NEAR(value.v, 2.5f, TOLERANCE);
    h.Step(1, 0.1);
    EXPECT_EQ(value.v, 4.0f);
}

TEST(TweenTest, GameTimeStandsStillAtTimeScaleZeroRealTimeGoesOn) {
    Harness h;
    Value& game = MakeValue("game");
    Value& real = MakeValue("real");
    TweenTo(game, 1, 0.2f);
    TweenTo(real, 1, 0.2f).UseRealTime();
    h.Step(1, 0.05);
    h.SetTimeScale(0);
    // Real time reaches 0.15 of 0.2 s, so that tween is at 0.75, while the game tween stays at the
    // 0.25 it reached before the pause.
    h.Step(1, 0.1);
    EXPECT_NEAR(game.v, 0.25f, TOLERANCE);
    EXPECT_NEAR(real.v, 0.75f, TOLERANCE);
    h.Step(1, 0.1);
    EXPECT_EQ(real.v, 1.0f);
    EXPECT_NEAR(game.v, 0.25f, TOLERANCE);
    h.SetTimeScale(1);
    // Three frames of 0.05 s supply the 0.15 s of game time that was still to run.
    h.Step(3, 0.05);
    EXPECT_EQ(game.v, 1.0f);
}

TEST(TweenTest, OutBackOnRealTimeOvershootsThenSettles) {
    Harness h;
    Transform* t = &CreateGameObject("badge").transform();
    // Y starts at 0 so that the scale equals the eased progress. X and Z start at 2, and X is
    // checked to show that the shortcut leaves it alone.
    t->SetLocalScale(glm::vec3(2, 0, 2));
    TweenScaleY(*t, 1, 0.4f).SetEase(Ease::OutBack, 1.5f).UseRealTime();
    h.SetTimeScale(0);
    h.Step(1, 0.2);
    EXPECT_NEAR(t->localScale().y, 1.0625f, TOLERANCE);
    EXPECT_EQ(t->localScale().x, 2.0f);
    h.Step(1, 0.2);
    EXPECT_EQ(t->localScale().y, 1.0f);
}

TEST(TweenTest, ShortcutsReachTheirEndInTheirOwnSpace) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Transform&)> start;
        // Null when the case has no second writer. For the shortcuts that move one axis it writes
        // the other two, and those values must still be there at the end.
        std::function<void(Transform&)> meanwhile;  // another writer, half-way
        std::function<void(const Transform&)> check;
    };
    auto near = [](const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; };
    // A quaternion and its negative are the same rotation, hence the absolute value. 1 means
    // equal.
    auto sameRotation = [](const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; };
    const glm::vec3 euler(0, 40, 10);
    const Case cases[] = {
        {"world position", [](Transform& t) { return TweenPosition(t, glm::vec3(1, 2, 3), 0.2f); }, nullptr,
         [&](const Transform& t) { EXPECT_TRUE(near(t.position(), glm::vec3(1, 2, 3))); }},
        {"local position", [](Transform& t) { return TweenLocalPosition(t, glm::vec3(1, 2, 3), 0.2f); }, nullptr,
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3)); }},
        {"local z leaves x and y free", [](Transform& t) { return TweenLocalPositionZ(t, 4, 0.2f); },
         [](Transform& t) { t.SetLocalPosition(glm::vec3(7, 8, t.localPosition().z)); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), glm::vec3(7, 8, 4)); }},
        {"uniform scale", [](Transform& t) { return TweenScale(t, 3.0f, 0.2f); }, nullptr,
         [&](const Transform& t) { EXPECT_EQ(t.localScale(), glm::vec3(3)); }},
        {"scale y leaves x and z free", [](Transform& t) { return TweenScaleY(t, 0.5f, 0.2f); },
         [](Transform& t) { t.SetLocalScale(glm::vec3(2, t.localScale().y, 2)); },
         [&](const Transform& t) { EXPECT_EQ(t.localScale(), glm::vec3(2, 0.5f, 2)); }},
        {"world rotation", [&](Transform& t) { return TweenRotation(t, euler, 0.2f); }, nullptr,
         [&](const Transform& t) { EXPECT_TRUE(sameRotation(t.rotation(), glm::quat(glm::radians(euler)))); }},
        {"local rotation", [&](Transform& t) { return TweenLocalRotation(t, euler, 0.2f); }, nullptr,
         [&](const Transform& t) { EXPECT_TRUE(sameRotation(t.localRotation(), glm::quat(glm::radians(euler)))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The parent is moved, turned and scaled, so local and world values differ, and a shortcut
        // that worked in the wrong space would miss its end.
        Transform& parent = CreateGameObject("parent").transform();
        parent.SetLocalPosition(glm::vec3(10, 0, 0));
        parent.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
        parent.SetLocalScale(glm::vec3(2));
        Transform& t = CreateGameObject("child", &parent).transform();
        TweenHandle tween = c.start(t);
        h.Step(1, 0.1);
        if (c.meanwhile) c.meanwhile(t);
        // The frames add up to 0.23 s, past the 0.2 s end, so the check sees the value written on
        // completion.
        h.Step(1, 0.13);
        EXPECT_FALSE(tween.IsActive());
        c.check(t);
    }
}

TEST(TweenTest, RotateAroundAddsToOtherRotations) {
    Harness h;
    Transform& t = CreateGameObject("turret").transform();
    const glm::vec3 up(0, 1, 0);
    // Restart does not jump back to the first angle here: the second cycle adds another 90
    // degrees, 180 in all.
    TweenRotateAround(t, 90, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    auto expectTurned = [&](float degrees) {
        const glm::quat expected = glm::angleAxis(glm::radians(degrees), up);
        EXPECT_GT(std::abs(glm::dot(t.rotation(), expected)), 1 - 1e-6f) << degrees;
    };
    h.Step(1, 0.1);
    expectTurned(45);
    // The tween adds its turn to whatever rotation is there and does not write an absolute one, so
    // these 10 degrees stay in the later results.
    t.Rotate(up, 10);  // someone else turns it too
    h.Step(1, 0.15);   // into the second cycle, which goes on from where the first ended
    // At 0.25 s the first cycle has given 90 degrees and a quarter of the second 22.5, plus the 10
    // from outside.
    expectTurned(112.5f + 10);
    h.Step(1, 0.15);
    expectTurned(180 + 10);
}

TEST(TweenTest, PunchesOscillateAroundTheRestAndEndExactlyThere) {
    Harness h;
    Transform* t = &CreateGameObject("icon").transform();
    // A rest pose that is not the identity, so that swinging around zero would be noticed.
    const glm::quat rest = glm::quat(glm::radians(glm::vec3(0, 0, 30)));
    t->SetLocalRotation(rest);
    // The notification badge's wiggle: Z 15°, 0.4 s, 6 vibrations, elasticity 1, endless Yoyo.
    TweenHandle wiggle =
        PunchRotation(*t, glm::vec3(0, 0, 15), 0.4f, 6, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    float largest = 0;
    bool sawBackswing = false;
    // One round of these frames takes 0.164 s, so 40 frames cover 1.64 s, a little over four
    // cycles, and sample the swing at shifting points.
    const double frames[] = {0.013, 0.05, 0.07, 0.031};
    for (int i = 0; i < 40; ++i) {
        h.Step(1, frames[i % 4]);
        // The rotation relative to the rest pose. The angle carries no direction, so the sign is
        // taken from the z part of the quaternion on the next line.
        const float offset = glm::degrees(glm::angle(glm::inverse(rest) * t->localRotation()));
        const float signedOffset = (glm::inverse(rest) * t->localRotation()).z < 0 ? -offset : offset;
        largest = std::max(largest, std::abs(signedOffset));
        sawBackswing = sawBackswing || signedOffset < -1;
    }
    // The upper limit is the punch itself, 15 degrees. The lower one just proves a clear swing,
    // since the frames need not hit the peak.
    EXPECT_GT(largest, 5.0f);
    EXPECT_LE(largest, 15.0f);
    EXPECT_TRUE(sawBackswing);
    // The punch is zero at both ends of a cycle, so completing lands on the rest pose in either
    // Yoyo direction.
    wiggle.Complete();
    EXPECT_EQ(t->localRotation(), rest);

    t->SetLocalScale(glm::vec3(1.5f));
    PunchScale(*t, glm::vec3(0.2f), 0.3f, 4, 0.5f);
    // These frames reach 0.133 s, in the middle of the 0.3 s punch. The next three bring the total
    // to 0.323 s, past its end.
    StepFrames(h, {0.05, 0.013, 0.07});
    EXPECT_NE(t->localScale(), glm::vec3(1.5f));
    StepFrames(h, {0.07, 0.05, 0.07});
    EXPECT_EQ(t->localScale(), glm::vec3(1.5f));
}

TEST(TweenTest, PunchCurveShape) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    for (const Case c : {Case{6, 1.0f}, Case{10, 0.5f}, Case{3, 0.0f}}) {
        SCOPED_TRACE(c.vibrato);
        EXPECT_EQ(PunchCurve(0, c.vibrato, c.elasticity), 0.0f);
        EXPECT_EQ(PunchCurve(1, c.vibrato, c.elasticity), 0.0f);
        float lowest = 0, highest = 0;
        int signChanges = 0;
        float previous = 0;
        // Leaves out both ends, which are exactly zero and were checked above.
        for (int i = 1; i < 4000; ++i) {
            const float v = PunchCurve(i / 4000.0f, c.vibrato, c.elasticity);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            // Compares with the last sample that was not zero, so a sample that falls right on a
            // crossing does not hide the change of sign.
            if ((v > 0 && previous < 0) || (v < 0 && previous > 0)) ++signChanges;
            if (v != 0) previous = v;
        }
        EXPECT_GT(highest, 0.8f);  // the first swing goes nearly the full punch out
        EXPECT_LE(highest, 1.0f);
        // Backswings: the first is as deep as elasticity allows of the swing before it.
        EXPECT_NEAR(-lowest, c.elasticity * (1 - 0.75f / c.vibrato), 0.01f);
        if (c.elasticity > 0) {
            // A vibration is one swing out and one back, so 6 vibrations are 12 swings with 11
            // crossings between them. Without elasticity the curve stays on one side and there is
            // nothing to count.
            EXPECT_EQ(signChanges, 2 * c.vibrato - 1);
        }
    }
}

TEST(TweenTest, KillByTargetWithOrWithoutCompletion) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Harness h;
        Value& a = MakeValue("a");
        Value& b = MakeValue("b");
        TweenTo(a, 1, 0.2f);
        // Still in its delay when the kill comes. It must be found by its target all the same,
        // which makes the count 2, and with completion it reports its end as well.
        TweenTo(a, 1, 0.4f).SetDelay(1);
        TweenHandle other = TweenTo(b, 1, 0.2f);
        h.Step(1, 0.1);
        EXPECT_EQ(KillTweens(&a, complete), 2);
        EXPECT_EQ(a.v, complete ? 1.0f : 0.5f);
        EXPECT_EQ(a.completions, complete ? 2 : 0);
        EXPECT_EQ(h.engine().tweens().ActiveCount(&a), 0);
        // The first call has removed both tweens, so nothing is left to kill or to complete.
        EXPECT_EQ(KillTweens(&a, complete), 0);
        h.Step(1, 0.05);
        EXPECT_EQ(a.v, complete ? 1.0f : 0.5f);
        // The tween on the other target goes on undisturbed: 0.15 of 0.2 s is 0.75.
        EXPECT_NEAR(b.v, 0.75f, TOLERANCE);
        EXPECT_TRUE(other.IsActive());
    }
}

TEST(TweenTest, KeepsRunningOnAnInactiveTargetAndStopsSilentlyWithADestroyedOne) {
    Harness h;
    GameObject& doomed = CreateGameObject("doomed");
    Transform* t = &doomed.transform();
    Value* v = &doomed.AddComponent<Value>();
    bool completed = false;
    TweenHandle scale = TweenScale(*t, 2.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    TweenHandle value = TweenTo(*v, 1, 0.2f).SetLoops(-1, LoopType::Yoyo);
    // The appended tween aims at the doomed transform, but the sequence does not. Its 0.3 s
    // timeline has to run to the end after the transform is gone.
    SequenceHandle sequence = NewSequence().Append(TweenLocalPositionZ(*t, 5, 0.1f)).AppendInterval(0.2f);
    int sequenceDone = 0;
    sequence.OnComplete([&] { ++sequenceDone; });
    t->gameObject().SetActive(false);
    h.Step(1, 0.05);
    // A quarter of the way from scale 1 to 2, although the object is inactive.
    EXPECT_NEAR(t->localScale().x, 1.25f, TOLERANCE);
    Destroy(&t->gameObject());  // deleted at the end of the next frame, working until then
    h.Step(1, 0.05);
    EXPECT_TRUE(scale.IsActive());
    h.Step(10, 0.05);  // the getters and setters point into freed memory: ASan would catch a call
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(value.IsActive());
    EXPECT_FALSE(completed);
    // Completing through the old handle must not bring the callback after all.
    scale.Complete();
    EXPECT_FALSE(completed);
    EXPECT_EQ(h.engine().tweens().ActiveCount(), 0);
    EXPECT_EQ(sequenceDone, 1);  // the sequence has no target of its own: it plays on
}

TEST(TweenTest, CompletionCallbacksMayStartAndKillTweensDuringTheStep) {
    Harness h;
    Value& first = MakeValue("first");
    Value& victim = MakeValue("victim");
    Value& next = MakeValue("next");
    // Declared before the callback that uses them, because it captures them by reference and runs
    // once both are in place.
    TweenHandle victimTween;
    TweenHandle nextTween;
    TweenTo(first, 1, 0.1f).OnComplete([&] {
        victimTween.Kill();
        nextTween = TweenTo(next, 1, 0.1f);
        KillTweens(&first, true);  // already over: nothing to do
    });
    victimTween = TweenTo(victim, 1, 1.0f);  // stepped after the killer in the same frame
    // Passes the end of the first tween, at 0.1, by 0.02. That rest is not handed to the tween
    // started in the callback, unlike between the steps of a sequence.
    h.Step(1, 0.12);
    EXPECT_EQ(first.v, 1.0f);
    EXPECT_EQ(victim.v, 0.0f);  // killed before its step
    EXPECT_FALSE(victimTween.IsActive());
    EXPECT_TRUE(nextTween.IsActive());
    EXPECT_EQ(next.v, 0.0f);  // started during the step: its time counts from the next frame
    h.Step(1, 0.05);
    EXPECT_NEAR(next.v, 0.5f, TOLERANCE);
    h.Step(1, 0.05);
    EXPECT_EQ(next.v, 1.0f);
    EXPECT_EQ(victim.completions, 0);
}

TEST(TweenTest, ATweenStartedInAnUpdateCountsFromThatFrame) {
    struct Starter : Behaviour {
        float v = 0;
        void OnUpdate() override {
            // Starts the tween once, in the update of the second frame. That frame's own 0.05 s
            // does not count towards it, so the value is still 0 after the frame and 0.7 after the
            // next 0.07 s.
            if (Time::frameCount() == 2) TweenFloat(this, [this] { return v; }, [this](float x) { v = x; }, 1, 0.1f)
                                             .SetEase(Ease::Linear);
        }
    };
    Harness h;
    Starter* s = nullptr;
    h.BuildScene([&](Scene& scene) { s = &scene.CreateObject("s").AddComponent<Starter>(); });
    h.Step(2, 0.05);
    EXPECT_EQ(s->v, 0.0f);
    h.Step(1, 0.07);
    EXPECT_NEAR(s->v, 0.7f, TOLERANCE);
}

TEST(TweenTest, SequenceStepsPassTheirLeftoverOn) {
    Harness h;
    Value& a = MakeValue("a");
    Value& b = MakeValue("b");
    Value& c = MakeValue("c");
    std::vector<std::string> events;
    // The timeline: a runs from 0 to 0.12, the callback follows at 0.12, b runs from 0.12 to 0.22,
    // c beside it from 0.12 to 0.17, and the interval ends at 0.27.
    SequenceHandle s = NewSequence()
                           .Append(TweenTo(a, 1, 0.12f).OnComplete([&] { events.push_back("a"); }))
                           .AppendCallback([&] { events.push_back("callback"); })
                           .Append(TweenTo(b, 1, 0.1f))
                           .Join(TweenTo(c, 1, 0.05f))
                           .AppendInterval(0.05f)
                           .OnComplete([&] { events.push_back("sequence"); });
    h.Step(1, 0.05);
    h.Step(1, 0.013);
    EXPECT_NEAR(a.v, 0.063f / 0.12f, TOLERANCE);
    EXPECT_EQ(b.v, 0.0f);
    h.Step(1, 0.07);  // crosses the end of a at 0.12: b and c get the 0.013 left over
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_NEAR(b.v, 0.13f, TOLERANCE);
    EXPECT_NEAR(c.v, 0.26f, TOLERANCE);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "callback"}));
    // At 0.183 c has run past its 0.05 s, while b is 0.063 s into its 0.1 s.
    h.Step(1, 0.05);
    EXPECT_EQ(c.v, 1.0f);
    EXPECT_NEAR(b.v, 0.63f, TOLERANCE);
    h.Step(1, 0.05);  // 0.233: b is done, the interval runs to 0.27
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_TRUE(s.IsActive());
    // At 0.283 the interval is over as well, and the sequence reports its own completion.
    h.Step(1, 0.05);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"a", "callback", "sequence"}));
}

TEST(TweenTest, SequenceFrameLengthDoesNotChangeTheTimeline) {
    struct Values {
        float a, c;
    };
    // Plays the same sequence in a harness of its own and copies the two values out before that
    // harness and its objects go away.
    auto valuesAt = [](double frame, double seconds) {
        Harness h;
        Value& a = MakeValue("a");
        Value& c = MakeValue("c");
        // The second tween of a is created while a is still 0, and its end is 0 too. It moves
        // because its start is read when its turn comes, at 1, so at 0.13 s the value is 0.7.
        // Insert puts c at 0.15 s, beside the second tween.
        NewSequence().Append(TweenTo(a, 1, 0.1f)).Append(TweenTo(a, 0, 0.1f)).Insert(0.15f, TweenTo(c, 1, 0.1f));
        h.StepSeconds(seconds, frame);
        return Values{a.v, c.v};
    };
    for (double frame : {0.013, 0.03, 0.07}) {
        SCOPED_TRACE(frame);
        const Values early = valuesAt(frame, 0.13);
        EXPECT_NEAR(early.a, 0.7f, TOLERANCE);
        EXPECT_EQ(early.c, 0.0f);
        // At 0.2 s a has just landed on 0, and c, begun at 0.15, is half-way.
        const Values middle = valuesAt(frame, 0.2);
        EXPECT_EQ(middle.a, 0.0f);
        EXPECT_NEAR(middle.c, 0.5f, TOLERANCE);
        EXPECT_EQ(valuesAt(frame, 0.3).c, 1.0f);
    }
}

TEST(TweenTest, SequenceLoopsRewindOrPlayBack) {
    struct Case {
        LoopType type;
        std::vector<glm::vec2> expected;  // (a, b) after each 0.07 s frame
        int callbacks;
    };
    // a: 0 to 1 in 0.1 s, a callback, then b: 0 to 1 in 0.1 s; three cycles.
    const Case cases[] = {
        {LoopType::Restart, {{0.7f, 0}, {1, 0.4f}, {0.1f, 0}, {0.8f, 0}, {1, 0.5f}}, 3},
        {LoopType::Yoyo, {{0.7f, 0}, {1, 0.4f}, {1, 0.9f}, {1, 0.2f}, {0.5f, 0}}, 2},  // callbacks run going forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Harness h;
        Value& a = MakeValue("a");
        Value& b = MakeValue("b");
        int callbacks = 0;
        int starts = 0;
        SequenceHandle s = NewSequence()
                               .InsertCallback(0, [&] { ++starts; })
                               .Append(TweenTo(a, 1, 0.1f))
                               .AppendCallback([&] { ++callbacks; })
                               .Append(TweenTo(b, 1, 0.1f))
                               .SetLoops(3, c.type);
        // A cycle lasts 0.2 s and the frames end at 0.07, 0.14, 0.21, 0.28 and 0.35. At 0.21
        // Restart has rewound b to 0 and a is at 0.1, while Yoyo has turned round and stands at
        // 0.19 on the timeline, so b is 0.9. At 0.35 Restart is at 0.15 (1 and 0.5) and Yoyo is
        // back at 0.05 (0.5 and 0).
        for (size_t i = 0; i < c.expected.size(); ++i) {
            h.Step(1, 0.07);
            EXPECT_NEAR(a.v, c.expected[i].x, TOLERANCE) << "frame " << i;
            EXPECT_NEAR(b.v, c.expected[i].y, TOLERANCE) << "frame " << i;
        }
        h.Step(4, 0.07);  // 0.63 s: past the end of the third cycle
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(a.v, 1.0f);
        EXPECT_EQ(b.v, 1.0f);
        // Three cycles run forward with Restart, but just the first and the third with Yoyo. The
        // callback at time 0 follows the same rule.
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(starts, c.callbacks);
    }
}

TEST(TweenTest, HandlesOfTweensInASequenceLiveAndDieWithIt) {
    Harness h;
    Value& a = MakeValue();
    TweenHandle inner = TweenTo(a, 1, 0.1f);
    SequenceHandle s = NewSequence().Append(inner).SetLoops(-1, LoopType::Yoyo);
    // The sequence has turned round at 0.1 and is half-way back.
    h.Step(1, 0.15);
    EXPECT_TRUE(inner.IsActive());
    // The call changes nothing, not even with completion asked for: the value stays at 0.5, and
    // the one completion counted is from the way out.
    inner.Kill(true);  // only the sequence controls it
    EXPECT_NEAR(a.v, 0.5f, TOLERANCE);
    EXPECT_EQ(a.completions, 1);
    // The sequence counts as one active entry; the tween inside it is not counted separately.
    EXPECT_EQ(h.engine().tweens().ActiveCount(), 1);
    s.Complete();  // coming back: the cycle ends at the start
    EXPECT_EQ(a.v, 0.0f);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(s.IsActive());
}
