// Steady-state cost of the engine's per-frame services: resuming routines, stepping tweens and
// raising an event. Each iteration is one frame (or one raise); allocs_per_frame should stay 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/common/AllocCounter.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Tween.h"
#include "engine/backend/headless/Harness.h"

namespace {

// Measures three engine services in a steady state: each benchmark builds its load, runs it
// briefly untimed, then times only the repeated step or raise. An AllocationReport lives in an
// inner block around each loop, so its destructor takes the allocation count before the remaining
// counters are set. The routine and tween cases drive a Harness at this fixed frame time, while
// the event case raises an Event directly.
constexpr double FRAME = 1.0 / 60.0;

struct RoutineHost : engine::Behaviour {
    int ticks = 0;
    engine::Routine EveryFrame() {
        while (true) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }
    // Game-time, next-frame and real-time waits in turn.
    engine::Routine Alternating() {
        while (true) {
            // 0.05 s is about three frames at 1/60 s, so on most frames this routine is waiting
            // rather than being resumed.
            co_await engine::WaitSeconds(0.05f);
            ++ticks;
            co_await engine::NextFrame{};
            co_await engine::WaitRealSeconds(0.03f);
        }
    }
};

void BM_RoutinesStep(benchmark::State& state) {
    constexpr int HOSTS = 1000;
    constexpr int ROUTINES_PER_HOST = 10;
    engine::Harness h;
    h.BuildScene([](engine::Scene& scene) {
        for (int i = 0; i < HOSTS; ++i) {
            auto& host = scene.CreateObject("host").AddComponent<RoutineHost>();
            // Even r starts EveryFrame and odd r starts Alternating, five of each per host, so
            // 1000 hosts start 10,000 routines.
            for (int r = 0; r < ROUTINES_PER_HOST; ++r)
                host.StartRoutine(r % 2 == 0 ? host.EveryFrame() : host.Alternating());
        }
    });
    h.Step(10, FRAME);  // first runs and one-off bookkeeping out of the way
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) h.Step(1, FRAME);
    }
    state.counters["routines"] = static_cast<double>(h.engine().routines().runningCount());
}
BENCHMARK(BM_RoutinesStep)->Unit(benchmark::kMicrosecond);

struct Animated : engine::Component {
    float value = 0;
};

void BM_TweensStep(benchmark::State& state) {
    constexpr int TWEENS = 5000;
    engine::Harness h;
    h.BuildScene([](engine::Scene& scene) {
        for (int i = 0; i < TWEENS; ++i) {
            Animated* a = &scene.CreateObject("animated").AddComponent<Animated>();
            // Runs from 0.25 s for i = 0 to about 0.75 s for i = 4999.
            const float duration = 0.25f + 0.0001f * static_cast<float>(i);  // cycles end on different frames
            engine::TweenFloat(a, [a] { return a->value; }, [a](float v) { a->value = v; }, 1.0f, duration)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    });
    h.Step(10, FRAME);
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) h.Step(1, FRAME);
    }
    state.counters["tweens"] = h.engine().tweens().ActiveCount();
}
BENCHMARK(BM_TweensStep)->Unit(benchmark::kMicrosecond);

struct Listener : engine::Object {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

void BM_EventRaise100(benchmark::State& state) {
    constexpr int MEMBERS = 50;
    constexpr int LAMBDAS = 50;
    engine::Event<int> event;
    // Given its full size here and not grown later: Subscribe receives each element's address, and
    // a reallocation would move the listeners.
    std::vector<Listener> listeners(MEMBERS);
    for (Listener& l : listeners) event.Subscribe<&Listener::OnValue>(&l);
    int lambdaSum = 0;
    for (int i = 0; i < LAMBDAS; ++i) event.Subscribe([&lambdaSum, i](int v) { lambdaSum += v + i; });
    // An untimed raise, so that work done only on the first call stays out of the measurement.
    event.Raise(1);
    int value = 0;
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) {
            event.Raise(++value);
            // Makes the handlers' sum count as used, so the compiler can't drop the additions.
            benchmark::DoNotOptimize(lambdaSum);
        }
    }
    state.counters["handlers"] = static_cast<double>(event.HandlerCount());
}
BENCHMARK(BM_EventRaise100)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
