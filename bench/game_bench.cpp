// The whole game headless. BM_AutoplayLevel: the autoplay bot plays the first level from a cold
// start (bootstrap, entry, menu, battle, back to the menu) through its fingers; the counter
// `game_seconds_per_wall_second` is the speed of play (target: 5000 or more on one core) and
// `battle_frame_us` the mean main-loop cost of a battle frame, both over the engine steps of the
// battle alone (the bot's own thinking is not counted), the frame that builds the battle scene and
// the saves it writes included. The saves go to a fresh directory under TMPDIR: on a disk, their
// flushes to storage are most of the figure; TMPDIR=/dev/shm shows the game's own cost.
// BM_ColdStartToMenu: from nothing (content loaded from disk, scenes registered) to the first
// frame of the menu scene (target: 300 ms or less).
// BM_BalanceRun: the balance report (`gridkeep --balance`) over one seed per processor, three
// levels each, with its JSON and chart; the counter `seeds_per_second` is its throughput on this
// machine with every core busy.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>

#include "autoplay/AutoplayRun.h"
#include "autoplay/BalanceChart.h"
#include "autoplay/BalanceRun.h"
#include "bench/common/BenchDataDirectory.h"
#include "content/scenes/BootstrapScene.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"

using namespace game;

namespace {

// A fresh data directory per run: every run is a first launch.
using FreshDataDirectory = gk::bench::BenchDataDirectory;

void Quiet() {
    engine::Log::SetStderrMinimum(engine::LogType::Exception);
    engine::Application::SetHeadless(true);
    engine::Screen::SetSize(540, 960);
}

void BM_AutoplayLevel(benchmark::State& state) {
    Quiet();
    double gameSeconds = 0, wallSeconds = 0, frames = 0;
    int lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshDataDirectory dir;
        ContentDatabase content;
        if (!dir.ok() || !content.Load().ok) {
            state.SkipWithError("no data directory or broken content");
            return;
        }
        engine::Random::Seed(1);
        engine::Engine engine;
        RegisterGameScenes(engine, content);
        state.ResumeTiming();
        autoplay::RunOptions options;
        options.seed = 1;
        options.bot.KeepRevivePrice(content.economy());
        // The battle is measured: no shop or missions in between, a loss ends the run.
        options.bot.playMeta = false;
        options.bot.replayLost = false;
        const autoplay::RunResult result = autoplay::RunHeadless(engine, options);
        state.PauseTiming();
        if (!result.completed || result.report.levels.empty()) {
            state.SkipWithError(("autoplay did not finish: " + result.error).c_str());
            return;
        }
        // A new player plays the tutorial first; the level measured is the one after it.
        const autoplay::LevelReport& level = result.report.levels.back();
        gameSeconds += level.gameSeconds;
        wallSeconds += level.wallSeconds;
        frames += static_cast<double>(level.frames);
        lost += level.result == "won" ? 0 : 1;
        state.ResumeTiming();
    }
    state.counters["game_seconds_per_wall_second"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["battle_frame_us"] = frames > 0 ? wallSeconds / frames * 1e6 : 0.0;
    state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["levels_lost"] = lost;
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColdStartToMenu(benchmark::State& state) {
    Quiet();
    for (auto _ : state) {
        state.PauseTiming();
        FreshDataDirectory dir;
        state.ResumeTiming();
        ContentDatabase content;
        if (!content.Load().ok) {
            state.SkipWithError("broken content");
            return;
        }
        engine::Engine engine;
        RegisterGameScenes(engine, content);
        engine.LoadSceneNow(BOOTSTRAP_SCENE);
        int frames = 0;
        while (engine.activeScene().buildIndex() != MENU_SCENE && frames < 600) {
            engine.Step(1.0 / 60.0);
            ++frames;
        }
        engine.Step(1.0 / 60.0);  // the menu's first frame
        if (engine.activeScene().buildIndex() != MENU_SCENE) {
            state.SkipWithError("the menu scene never came");
            return;
        }
        state.counters["frames_to_menu"] = frames;
    }
}
BENCHMARK(BM_ColdStartToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BalanceRun(benchmark::State& state) {
    Quiet();
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    autoplay::BalanceRunOptions options;
    options.firstSeed = 1;
    options.lastSeed = static_cast<uint64_t>(processors);
    options.levels = 3;
    double seeds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string out = (std::filesystem::temp_directory_path() / "gridkeep_bench_balance.XXXXXX").string();
        if (!mkdtemp(out.data())) {
            state.SkipWithError("no temporary directory");
            return;
        }
        state.ResumeTiming();
        const autoplay::BalanceReport report = autoplay::RunBalance(options);
        const autoplay::BalanceFiles files = autoplay::WriteBalanceFiles(report, out);
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(out, ec);
        if (report.FailedSeeds() > 0 || !files.error.empty()) {
            state.SkipWithError(files.error.empty() ? "a seed could not be played" : files.error.c_str());
            return;
        }
        seeds += static_cast<double>(report.seeds.size());
        state.ResumeTiming();
    }
    state.counters["seeds_per_second"] = benchmark::Counter(seeds, benchmark::Counter::kIsRate);
    state.counters["processes"] = processors;
}
BENCHMARK(BM_BalanceRun)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
