// Animator playback: states by name and hash, speed, game time, state chains and controller swaps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Animator.h"

using namespace engine;

namespace {

// Drives an Animator through a headless Harness and compares its state and time after a known
// number of frames. Each test creates the Harness first, then builds an animator on a controller,
// calls Play or changes a setting, and steps the engine. State time moves only in Step, so a value
// read right after Play is the start position. A frame of 0.125 s is an exact binary fraction, so
// sums of frames carry no rounding error.
constexpr double kFrame = 0.125;

// Covers three kinds of state: Idle loops, Attack runs once and leads to Idle, and Die runs once
// with nothing after it. The first state added is the default, so the order matters.
std::shared_ptr<const AnimatorController> HeroController() {
    auto c = std::make_shared<AnimatorController>("Hero");
    c->AddState("Idle", 2.0f)
        .AddState("Attack", 0.5f, false, "Idle")
        .AddState("Die", 1.0f, false)
        .AddFloat("Motion", 0.0f)
        .AddFloat("Blend", 0.5f);
    return c;
}

// The engine's game object holds the animator and the caller gets only a reference, so use it
// while the Harness lives.
Animator& MakeAnimator(std::shared_ptr<const AnimatorController> controller) {
    Animator& a = CreateGameObject("Model").AddComponent<Animator>();
    a.SetController(std::move(controller));
    return a;
}

}  // namespace

TEST(Animator, PlaysStatesByNameOrHashOnGameTimeScaledBySpeed) {
    struct Case {
        const char* name;
        float speed;
        float timeScale;
        int frames;
        const char* expectedState;
        float expectedNormalized;
    };
    // Expected values are state time over state length. Two frames of Attack give 0.25 / 0.5 =
    // 0.5. Six frames give 0.75 s: Attack uses 0.5 and the remaining 0.25 s of the 2 s Idle is
    // 0.125. Twenty frames overrun Die, which stops at 1.
    const Case cases[] = {
        {"attack plays from its start", 1, 1, 2, "Attack", 0.5f},
        {"twice as fast", 2, 1, 1, "Attack", 0.5f},
        {"speed 0 freezes", 0, 1, 8, "Attack", 0},
        {"time scale 0 freezes", 1, 0, 8, "Attack", 0},
        {"a finished attack hands over to idle with the time left", 1, 1, 6, "Idle", 0.125f},
        {"no next state holds the last pose", 1, 1, 20, "Die", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Animator& a = MakeAnimator(HeroController());
        EXPECT_EQ(a.currentStateName(), "Idle");
        // Moves Idle to 0.375 s first, so the zero checked after Play comes from a reset and not
        // from a fresh animator.
        h.Step(3, kFrame);
        a.speed = c.speed;
        h.SetTimeScale(c.timeScale);
        // The expected state also picks what to play: Die goes through the hash overload, and
        // every other row plays Attack by name, even the one that ends in Idle.
        const bool die = std::string(c.expectedState) == "Die";
        if (die) a.Play(Animator::StringToHash("Die"));
        else a.Play("Attack");
        EXPECT_FLOAT_EQ(a.stateTime(), 0.0f) << "from the beginning";
        h.Step(c.frames, kFrame);
        EXPECT_EQ(a.currentStateName(), c.expectedState);
        EXPECT_TRUE(a.IsInState(c.expectedState));
        EXPECT_EQ(a.currentStateHash(), Animator::StringToHash(c.expectedState));
        EXPECT_FLOAT_EQ(a.normalizedTime(), c.expectedNormalized);
        const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(c.expectedState));
        EXPECT_FLOAT_EQ(info.normalizedTime, c.expectedNormalized);
    }
}

TEST(Animator, LoopingStateCountsCyclesAndPlayRestarts) {
    Harness h;
    Animator& a = MakeAnimator(HeroController());
    h.Step(20, kFrame);  // 2.5 s of a 2 s loop
    // Normalized time isn't wrapped in a loop: 2.5 / 2 = 1.25, where the whole part counts
    // finished cycles.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.25f);
    EXPECT_FLOAT_EQ(a.stateTime(), 2.5f);
    // The third argument is a fraction of the state's length, so 0.5 of 2 s starts at 1 s.
    a.Play("Idle", 0, 0.5f);
    EXPECT_FLOAT_EQ(a.stateTime(), 1.0f);
    a.Play("Idle");
    EXPECT_FLOAT_EQ(a.stateTime(), 0.0f) << "playing the current state starts it over";
}

TEST(Animator, UnknownStatesAndLayersChangeNothing) {
    Harness h;
    Animator& a = MakeAnimator(HeroController());
    h.Step(2, kFrame);
    a.Play("Fly");
    a.Play(Animator::StringToHash("Fly"));
    // The state exists but layer 1 doesn't, so this call is refused as well and brings the log
    // count to 3.
    a.Play("Attack", 1);
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.stateTime(), 0.25f);
    EXPECT_TRUE(h.HasLog(LogType::Warning, "'Fly'"));
    EXPECT_EQ(h.CountLogs("Animator.Play"), 3u);
    // Layer -1 is accepted and finds the state, unlike layer 1.
    a.Play("Attack", -1);
    EXPECT_EQ(a.currentStateName(), "Attack");
}

TEST(Animator, FloatParametersAndControllerSwap) {
    Harness h;
    Animator& a = MakeAnimator(HeroController());
    EXPECT_FLOAT_EQ(a.GetFloat("Blend"), 0.5f) << "declared default";
    EXPECT_FLOAT_EQ(a.GetFloat("Undeclared"), 0.0f);
    a.SetFloat("Motion", 0.8f);
    // A parameter needs no declaration to be set. It is written by hash and read back by name, so
    // both address one value.
    a.SetFloat(Animator::StringToHash("Undeclared"), 2.0f);
    EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("Motion")), 0.8f);
    EXPECT_FLOAT_EQ(a.GetFloat("Undeclared"), 2.0f);

    a.Play("Attack");
    h.Step(1, kFrame);
    auto merged = std::make_shared<AnimatorController>("MergedHero");
    // Motion's default of 0.1 differs from the 0.8 already set, which shows whether the swap keeps
    // the old value.
    merged->AddState("Spawn", 1.0f, false, "Idle").AddState("Idle", 1.0f).AddFloat("Motion", 0.1f).AddFloat("Glow", 1);
    a.SetController(merged);
    EXPECT_EQ(a.currentStateName(), "Spawn") << "a new controller starts in its default state";
    EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Motion"), 0.8f) << "values survive the swap";
    EXPECT_FLOAT_EQ(a.GetFloat("Glow"), 1.0f) << "new parameters get their defaults";

    h.Step(2, kFrame);
    // A restart would put the time back to 0. The two frames already played, 0.25 s, must remain.
    a.SetController(merged);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.25f) << "the same controller again changes nothing";
}

TEST(Animator, DisabledAnimatorHoldsStillAndRestartsInTheDefaultState) {
    Harness h;
    Animator& a = MakeAnimator(HeroController());
    a.speed = 0.5f;
    a.Play("Die");
    h.Step(2, kFrame);
    // Disabling leaves Die at once for the default state at time 0, and the four frames that
    // follow don't advance it.
    a.SetEnabled(false);
    EXPECT_EQ(a.currentStateName(), "Idle");
    h.Step(4, kFrame);
    EXPECT_FLOAT_EQ(a.stateTime(), 0.0f);
    a.SetEnabled(true);
    h.Step(2, kFrame);
    // Two frames at the speed set before disabling: 2 * 0.125 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(a.stateTime(), 0.125f) << "speed stays";
}
