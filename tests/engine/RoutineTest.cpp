// Routine timing on uneven frames, time scale 0, nesting and stopping with the host.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/RoutineScheduler.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Steps a headless engine by chosen frame lengths and checks in which frame routines resume. Host
// supplies the routines and records the time or a count at each resume, so a test starts one,
// steps the harness and reads the fields. StartRoutine runs the body up to its first wait before
// it returns, and later progress comes from stepping. The two tests at the end use behaviours of
// their own to check fixed steps and time scales against the same clock.
struct Host : Behaviour {
    std::vector<double> stamps;  // game time at each resume
    // Unscaled time at the resume, which moves on even while the time scale is 0.
    std::vector<double> realStamps;
    bool finished = false;

    Routine TwoWaits(float a, float b) {
        co_await WaitSeconds(a);
        stamps.push_back(Time::time());
        co_await WaitSeconds(b);
        stamps.push_back(Time::time());
        finished = true;
    }
    Routine RealWait(float s) {
        co_await WaitRealSeconds(s);
        realStamps.push_back(Time::unscaledTime());
        finished = true;
    }
    // Counts once on entry and once a frame later, so the total shows how far a nested run has
    // got. The coroutine keeps the reference, so the counter must outlive it.
    Routine Inner(int& counter) {
        ++counter;
        co_await NextFrame{};
        ++counter;
    }
    Routine Outer(int& counter) {
        co_await Inner(counter);
        co_await Inner(counter);
        finished = true;
    }
    // Counts before waiting, so the first tick falls inside StartRoutine itself.
    Routine Forever(int& ticks) {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

Host& MakeHost(Harness& h) {
    Host* host = nullptr;
    // The callback has to run before BuildScene returns, because the pointer it fills is
    // dereferenced on the next line.
    h.BuildScene([&](Scene& s) { host = &s.CreateObject("host").AddComponent<Host>(); });
    return *host;
}

}  // namespace

TEST(RoutineTest, WaitsEndOnTheFrameThatCrossesThemAndDoNotDrift) {
    Harness h;
    Host& host = MakeHost(h);
    host.StartRoutine(host.TwoWaits(0.1f, 0.1f));
    // Uneven frames. The first wait ends on the frame reaching 0.12; the second is measured from
    // 0.1 (its own deadline, not the late resume), so it ends on the frame reaching 0.205, not 0.255.
    const double frames[] = {0.05, 0.07, 0.05, 0.035, 0.05};
    // The clock reaches 0.05, 0.12, 0.17, 0.205 and 0.255. A second wait counted from the late
    // resume would be due at 0.22 and so would end on the last frame.
    for (double dt : frames) h.Step(1, dt);
    ASSERT_EQ(host.stamps.size(), 2u);
    EXPECT_NEAR(host.stamps[0], 0.12, 1e-9);
    EXPECT_NEAR(host.stamps[1], 0.205, 1e-9);
    EXPECT_TRUE(host.finished);
}

TEST(RoutineTest, ZeroOrNegativeWaitMeansNextFrame) {
    Harness h;
    Host& host = MakeHost(h);
    host.StartRoutine(host.TwoWaits(0.0f, -1.0f));
    EXPECT_TRUE(host.stamps.empty());  // runs synchronously up to the first wait only
    h.Step();
    EXPECT_EQ(host.stamps.size(), 1u);
    h.Step();
    EXPECT_TRUE(host.finished);
}

TEST(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealWaits) {
    Harness h;
    Host& game = MakeHost(h);
    auto& real = CreateGameObject("real").AddComponent<Host>();
    game.StartRoutine(game.TwoWaits(0.5f, 0.5f));
    real.StartRoutine(real.RealWait(0.5f));
    // Both waits have already begun, so the scale has to affect waits in progress and not just new
    // ones.
    h.SetTimeScale(0);
    h.Step(60, 0.05);  // 3 s of real time
    EXPECT_TRUE(game.stamps.empty());
    EXPECT_TRUE(real.finished);
    h.SetTimeScale(1);
    // 20 × 0.05 is 1 s of game time, exactly the two waits of 0.5 s together.
    h.Step(20, 0.05);
    EXPECT_TRUE(game.finished);
}

TEST(RoutineTest, NestedRoutinesRunInOrder) {
    Harness h;
    Host& host = MakeHost(h);
    int counter = 0;
    host.StartRoutine(host.Outer(counter));
    EXPECT_EQ(counter, 1);
    h.Step();
    EXPECT_EQ(counter, 3);  // first inner ends, second inner starts at once
    EXPECT_FALSE(host.finished);
    h.Step();
    // The second inner routine adds its last count, and the outer one finishes in the same frame
    // because it has no wait of its own.
    EXPECT_EQ(counter, 4);
    EXPECT_TRUE(host.finished);
}

TEST(RoutineTest, StopsWithHostDisableAndDestroy) {
    Harness h;
    Host& host = MakeHost(h);
    int ticks = 0;
    RoutineHandle handle = host.StartRoutine(host.Forever(ticks));
    h.Step(3);
    // One tick from StartRoutine and one from each of the three frames.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(handle.IsRunning());
    host.SetEnabled(false);
    // Disabling ends the routine at once, with no frame in between.
    EXPECT_FALSE(handle.IsRunning());
    h.Step(3);
    EXPECT_EQ(ticks, 4);

    host.SetEnabled(true);
    int more = 0;
    handle = host.StartRoutine(host.Forever(more));
    Destroy(&host.gameObject());
    h.Step();
    EXPECT_FALSE(handle.IsRunning());
    h.Step(2);
    // One tick comes from StartRoutine; at most one more may fall in the frame that carries out
    // the destruction.
    EXPECT_LE(more, 2);
}

TEST(RoutineTest, StopFromInsideAndWaitUntil) {
    Harness h;
    Host& host = MakeHost(h);
    struct Self {
        static Routine StopsItself(Host& host, RoutineHandle& me, int& after) {
            // This wait lets StartRoutine return and fill the caller's handle; before that, the
            // reference still names an empty handle.
            co_await NextFrame{};
            host.StopRoutine(me);
            // The stop does not cut the body short: it runs on to this wait and is not resumed
            // from it.
            co_await NextFrame{};
            ++after;  // never reached
        }
        static Routine Until(bool& flag, int& done) {
            // The flag is captured by reference, so the condition sees the test's later write.
            co_await WaitUntil([&flag] { return flag; });
            ++done;
        }
    };
    RoutineHandle me;
    int after = 0;
    me = host.StartRoutine(Self::StopsItself(host, me, after));
    bool flag = false;
    int done = 0;
    host.StartRoutine(Self::Until(flag, done));
    h.Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(done, 0);
    flag = true;
    h.Step();
    EXPECT_EQ(done, 1);
    // Neither the stopped routine nor the finished one stays in the scheduler.
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST(TimeTest, FixedStepsFollowGameTimeAndStopAtScaleZero) {
    Harness h;
    struct Stepper : Behaviour {
        int steps = 0;
        float seenDelta = 0;
        void OnPhysicsStep() override {
            ++steps;
            // Inside a physics step the delta is the fixed step length, not that of the frame.
            seenDelta = Time::deltaTime();
        }
    };
    Stepper* s = nullptr;
    h.BuildScene([&](Scene& scene) { s = &scene.CreateObject("s").AddComponent<Stepper>(); });
    // 0.05 s holds two steps of 0.02 s, and the remainder is carried into the next frame.
    h.Step(1, 0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(s->steps, 2);
    EXPECT_FLOAT_EQ(s->seenDelta, 0.02f);
    h.Step(1, 0.01);  // the left-over makes a third
    EXPECT_EQ(s->steps, 3);
    h.SetTimeScale(0);
    h.Step(10, 0.05);
    EXPECT_EQ(s->steps, 3);
    // Frames at scale 0 still count: 1 + 1 + 10.
    EXPECT_EQ(Time::frameCount(), 12u);
    // 0.05 + 0.01 + 10 × 0.05, with the paused frames included.
    EXPECT_NEAR(Time::unscaledTime(), 0.56, 1e-9);
}

TEST(TimeTest, DoubleScaleRunsTwoNormalUpdatesPerFrame) {
    // What a normal second of 60 frames sees: the same updates, steps and waits, in fewer frames.
    struct Recorder : Behaviour {
        std::vector<double> deltas;
        std::vector<double> waitEnds;
        int steps = 0;
        int pauseAtUpdate = -1;  // sets the scale to 0 in this update (a popup opening)
        void OnUpdate() override {
            deltas.push_back(Time::deltaTime());
            // Tested after the delta is stored, so the pausing update keeps its normal delta. The
            // default of -1 matches no size.
            if (static_cast<int>(deltas.size()) == pauseAtUpdate) Time::SetTimeScale(0);
        }
        void OnPhysicsStep() override { ++steps; }
        Routine Waits() {
            for (int i = 0; i < 3; ++i) {
                co_await WaitSeconds(0.3f);
                waitEnds.push_back(Time::time());
            }
        }
    };
    std::vector<double> normalDeltas, normalWaitEnds;
    // Scale 1 has to come first, as its run fills the vectors that the run at scale 2 is compared
    // with.
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Harness h;
        Recorder* r = nullptr;
        h.BuildScene([&](Scene& scene) { r = &scene.CreateObject("r").AddComponent<Recorder>(); });
        r->StartRoutine(r->Waits());
        h.SetTimeScale(scale);
        const int frames = static_cast<int>(60 / scale);
        h.Step(frames);
        // The count goes by updates: 60 frames of one, or 30 frames of two.
        EXPECT_EQ(Time::frameCount(), 60u);
        EXPECT_NEAR(Time::time(), 1.0, 1e-9);
        EXPECT_NEAR(Time::unscaledTime(), frames / 60.0, 1e-9) << "real time runs at its own pace";
        EXPECT_EQ(r->steps, 50) << "steps keep their length";
        if (scale == 1.0f) {
            normalDeltas = r->deltas;
            normalWaitEnds = r->waitEnds;
        } else {
            // Compared exactly, not within a tolerance, so both runs must add up time in the same
            // way.
            EXPECT_EQ(r->deltas, normalDeltas);
            EXPECT_EQ(r->waitEnds, normalWaitEnds);
        }
    }

    // A pause taken in the first update of a frame holds its second update already.
    Harness h;
    Recorder* r = nullptr;
    h.BuildScene([&](Scene& scene) { r = &scene.CreateObject("r").AddComponent<Recorder>(); });
    h.SetTimeScale(2);
    r->pauseAtUpdate = 3;
    h.Step(2);
    // Two frames of two updates. The third update opens the second frame and pauses, so the fourth
    // gets a delta of 0 and only three updates move the clock.
    ASSERT_EQ(r->deltas.size(), 4u);
    EXPECT_EQ(r->deltas[3], 0.0);
    EXPECT_NEAR(Time::time(), 3.0 / 60.0, 1e-9);
}
