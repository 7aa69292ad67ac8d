// Main-thread cost of one analytics event through the analytics adapters into their recording
// stand-ins (the services' files are written by their own threads), with all four adapters
// created and initialised. Target: at most 20 µs per event.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/common/AllocCounter.h"
#include "bench/common/BenchDataDirectory.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconAppsFlyer.h"
#include "sdk/BeaconFacebookSDK.h"
#include "sdk/BeaconFirebase.h"
#include "sdk/BeaconGameAnalytics.h"

namespace {

using beacon::Beacon;

// Consent is granted for whatever template is asked about, while the CCPA, COPPA and ATT flags all
// read false. The lambdas capture nothing, so copies of the bundle stay valid after this function
// returns.
beacon::PrivacyBundle ConsentToAll() {
    beacon::PrivacyBundle bundle;
    bundle.getUserId = [] { return std::string("bench-user"); };
    bundle.getConsentByDpsTemplateIdOrName = [](const std::string&) { return true; };
    bundle.getCcpaFlag = [] { return false; };
    bundle.getCoppaFlag = [] { return false; };
    bundle.getAttFlag = [] { return false; };
    return bundle;
}

// The four adapters on one object, initialised as the start-up pipeline would.
struct AnalyticsWorld {
    // The adapters are added before the init events are raised, because an event only reaches
    // handlers already subscribed. Firebase also hosts the asynchronous init routines, which need
    // engine frames to advance.
    AnalyticsWorld() {
        engine.BuildScene("Bench", [](engine::Scene&) {});
        engine::GameObject& root = engine.activeScene().CreateObject("Beacon (singleton)");
        beacon::AddBeaconFacebookSDK(root);
        beacon::AddBeaconGameAnalytics(root);
        firebase = &beacon::AddBeaconFirebase(root);
        beacon::AddBeaconAppsFlyer(root);
        const beacon::PrivacyBundle privacy = ConsentToAll();
        Beacon::ActionsSocialsInit.Raise(privacy);
        Beacon::ActionsAnalyticsInit.Raise(privacy);
        for (const beacon::PrivacyRoutine& routine : Beacon::ActionsAnalyticsInitAsync) firebase->StartRoutine(routine(privacy));
        if (Beacon::ActionAttributionInit) Beacon::ActionAttributionInit(privacy);
        // Waits at most 60 frames of 1/60 s, one second of engine time, and stops early once
        // Firebase is ready. A timeout is not reported here; the benchmarks check initialized()
        // themselves.
        for (int frame = 0; frame < 60 && !firebase->initialized(); ++frame) engine.Step(1.0 / 60.0);
    }
    // The engine quits first, then the static lists are emptied. The library may call a benchmark
    // function several times, so handlers left behind would be raised again by the next world's
    // initialisation.
    ~AnalyticsWorld() {
        engine.Quit();
        // The adapters' lists are static: nothing of this world may stay registered.
        Beacon::ActionsSocialsInit.Clear();
        Beacon::ActionsAnalyticsInit.Clear();
        Beacon::ActionsAnalyticsInitAsync.clear();
        Beacon::ActionAttributionInit = nullptr;
        Beacon::ActionAttributionAdRevenueEventMaxSdk = nullptr;
    }
    engine::Engine engine;
    // Points at the component on the root object and is not owned.
    beacon::BeaconFirebase* firebase = nullptr;
};

void BM_AnalyticsAdaptersLevelEvent(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    {
        // Declared before the world, so it is destroyed after it and the directory outlasts the
        // adapters.
        gk::bench::BenchDataDirectory data("analytics_bench");
        AnalyticsWorld world;
        // After SkipWithError the measuring loop below runs no iterations.
        if (!world.firebase->initialized()) state.SkipWithError("Firebase did not initialise");
        int level = 0;
        gk::bench::AllocationReport allocations(state);
        // The level rises with every iteration (1, 2, 3 and so on), so no two events of a run are
        // identical.
        for (auto _ : state) Beacon::ActionsAnalyticsLevelComplete.Raise(++level);
    }
    // Restored only after the inner block has closed, so the world's teardown is silent too.
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_AnalyticsAdaptersLevelEvent);

void BM_AnalyticsAdaptersCustomEvent(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    {
        gk::bench::BenchDataDirectory data("analytics_bench");
        AnalyticsWorld world;
        if (!world.firebase->initialized()) state.SkipWithError("Firebase did not initialise");
        // Built once outside the loop, so constructing the string counts neither as time nor as an
        // allocation per event.
        const std::string key = "Ads:Gameplay:Revive:Rewarded";
        gk::bench::AllocationReport allocations(state);
        // The value is NaN, so this measures what the adapters do with an event that carries no
        // usable number.
        for (auto _ : state) Beacon::ActionsAnalyticsCustomEvent.Raise(key, std::nanf(""));
    }
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_AnalyticsAdaptersCustomEvent);

}  // namespace

BENCHMARK_MAIN();
