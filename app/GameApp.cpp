// Game start-up and the run modes: the game in a window (played by hand or by the bot), an
// offscreen screenshot, a headless autoplay of the first levels, and a single scene headless.
#include "app/GameApp.h"

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/GameAmbiance.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayRun.h"
#include "autoplay/AutoplayStopwatch.h"
#include "autoplay/BalanceChart.h"
#include "autoplay/BalanceRun.h"
#include "battle/WaveManager.h"
#include "content/scenes/BootstrapScene.h"
#include "content/database/ContentDatabase.h"
#include "content/demo/DemoScene.h"
#include "content/scenes/GameScenes.h"
#include "content/kit/LogOverlay.h"
#include "content/demo/SandboxLevelFlow.h"
#include "content/demo/SpineDemo.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/SaveHealth.h"
#include "engine/Screen.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "sdk/BeaconEnvironment.h"

namespace gk::app {

namespace {

constexpr int DEFAULT_HEADLESS_LEVELS = 3;
constexpr const char* SPINE_DEMO_NAME = "spine-demo";
// The headless run's exit status when saves failed: the levels were played, the progress was lost.
constexpr int EXIT_SAVES_FAILED = 3;

// Prints the warnings; false (with the error printed) when the command line is refused.
bool Accepted(const OptionCheck& check) {
    for (const std::string& warning : check.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    if (check.error.empty()) return true;
    std::fprintf(stderr, "%s\n", check.error.c_str());
    return false;
}

// Loads the first scene. A scene started directly (not through the entry scene) gets the log
// overlay here in development builds; the entry scene builds its own.
void LoadFirstScene(engine::Engine& engine, int index) {
    // The load has to be complete here, because the overlay below is built into whatever scene is
    // active.
    engine.LoadSceneNow(index);
    if (index == game::BOOTSTRAP_SCENE || !engine::Application::isDevelopmentBuild()) return;
    engine.BeginBuild();  // its components get their creation hooks once every field is set
    game::BuildLogOverlay(engine.activeScene());
    engine.EndBuild();
}

// The scenes --scene accepts: the game's table, plus the spine demo that runs on its own engine.
std::string SceneNames() {
    std::string names;
    for (const std::string& name : game::GameSceneNames()) names += (names.empty() ? "" : ", ") + name;
    return names + ", " + SPINE_DEMO_NAME;
}

// Prints the reason for a failure itself and returns false, so callers only have to turn that into
// exit status 1.
bool WriteReport(const std::string& path, const game::autoplay::AutoplayReport& report) {
    const engine::IoResult written = engine::Files::WriteAtomic(path, report.ToJson());
    if (!written.ok) {
        std::fprintf(stderr, "gridkeep: cannot write the report '%s': %s\n", path.c_str(), written.error.c_str());
        return false;
    }
    std::printf("report written to %s\n", path.c_str());
    return true;
}

// Headless: steps one scene with exact 1/60 s frames as fast as the machine allows. The battle
// sandbox ends the run when its level is won or lost (one line per wave is printed meanwhile).
int RunHeadlessScene(engine::Engine& engine, int frames) {
    // -1 means no wave seen yet. The first index found is only remembered; a later change from 0
    // to 1 prints "wave 1 of N cleared".
    int lastWave = -1;
    int ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        engine.Step(1.0 / 60.0);
        // Looked up again after each step because the active scene can change. A scene without
        // this object simply runs until the frames are used up or the engine is asked to quit.
        auto* flow = engine.FindObjectOfType<game::SandboxLevelFlow>();
        if (!flow) continue;
        if (auto* waves = game::WaveManager::Instance(); waves && waves->GetCurrentWaveIndex() != lastWave) {
            if (lastWave >= 0)
                std::printf("  wave %d of %d cleared at %.1f s of game time\n", waves->GetCurrentWaveIndex(),
                            waves->GetWaveCount(), engine.time().time);
            lastWave = waves->GetCurrentWaveIndex();
        }
        // The loop counter has not yet been raised for the step just made, hence ran + 1 in the
        // message.
        if (flow->outcome != game::SandboxLevelFlow::Outcome::Playing) {
            std::printf("level %s after %d frames (%.1f s of game time)\n",
                        flow->outcome == game::SandboxLevelFlow::Outcome::Won ? "won" : "lost", ran + 1,
                        engine.time().time);
            // A lost level also returns 0: the status tells whether the run worked, not how the
            // battle ended.
            return 0;
        }
    }
    std::printf("ran %d frames of scene '%s' headless\n", ran, engine.activeScene().name().c_str());
    return 0;
}

// Headless autoplay from the bootstrap scene: one summary line per level, then the totals.
int RunHeadlessAutoplay(engine::Engine& engine, const Options& options, uint64_t seed,
                        const game::ContentDatabase& content) {
    const game::EconomySettings& economy = content.economy();
    game::autoplay::RunOptions run;
    run.seed = seed;
    run.bot.levels = options.levels > 0 ? options.levels : DEFAULT_HEADLESS_LEVELS;
    run.bot.KeepRevivePrice(economy);
    // With the analytics backend in use its answers take real time; the bootstrap waits for them.
    if (!content.sdk().beaconlytics_eventUrl.empty()) run.startUpPacing = game::autoplay::StartUpPacing::RealTime;
    run.print = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    const game::autoplay::RunResult result = game::autoplay::RunHeadless(engine, run);
    int won = 0;
    int saved = 0;
    for (const auto& level : result.report.levels) {
        won += level.result == "won" ? 1 : 0;
        saved += level.progressSaved ? 1 : 0;
    }
    std::printf("autoplay: %d of %zu levels won, %d of them saved, in %.2f s", won, result.report.levels.size(),
                saved, result.report.totalWallSeconds.value_or(0.0));
    if (result.report.coldStartSeconds)
        std::printf(" (cold start to the menu %.0f ms)", *result.report.coldStartSeconds * 1000.0);
    std::printf("\n");
    std::printf("autoplay: claimed %d daily rewards, %d mission stages, %d offers; %d cards upgraded\n",
                result.report.dailyClaimed, result.report.missionsClaimed, result.report.offersClaimed,
                result.report.cardsUpgraded);
    if (!options.report.empty() && !WriteReport(options.report, result.report)) return 1;
    if (!result.completed) {
        std::fprintf(stderr, "gridkeep: autoplay stopped early: %s\n", result.error.c_str());
        return 1;
    }
    // Counted from start-up: loading the content already writes the global tables.
    if (const int64_t failures = engine::SaveHealth::FailureCount(); failures > 0) {
        const std::string reason = engine::SaveHealth::FailingReason();
        std::fprintf(stderr, "gridkeep: progress could not be saved: %lld failed writes%s%s\n",
                     static_cast<long long>(failures), reason.empty() ? "" : "; still failing: ", reason.c_str());
        return EXIT_SAVES_FAILED;
    }
    return 0;
}

// The balance report: every seed played by the bot as a new player, many at once (see
// autoplay/BalanceRun.h for why in child processes), then the JSON, the chart and one line per level.
int RunBalanceReport(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options.balanceDir, ec);
    if (ec) {
        std::fprintf(stderr, "gridkeep: cannot create '%s': %s\n", options.balanceDir.c_str(), ec.message().c_str());
        return 1;
    }
    engine::Application::SetHeadless(true);
    game::autoplay::BalanceRunOptions run;
    run.firstSeed = options.firstSeed;
    run.lastSeed = options.lastSeed;
    run.levels = options.levels > 0 ? options.levels : DEFAULT_HEADLESS_LEVELS;
    const unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    std::printf("Gridkeep balance report: seeds %llu-%llu, %d levels each, up to %u at once\n",
                static_cast<unsigned long long>(run.firstSeed), static_cast<unsigned long long>(run.lastSeed),
                run.levels, jobs);
    run.onSeedFinished = [](const game::autoplay::SeedOutcome& seed, int finished, int total) {
        std::printf("[%d/%d] %s\n", finished, total, game::autoplay::BalanceReport::SeedLine(seed).c_str());
        std::fflush(stdout);
    };
    const auto start = std::chrono::steady_clock::now();
    const game::autoplay::BalanceReport report = game::autoplay::RunBalance(run);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const game::autoplay::LevelBalance& level : report.levels)
        std::printf("%s\n", game::autoplay::BalanceReport::SummaryLine(level).c_str());
    std::printf("balance: %zu seeds in %.1f s (%.2f seeds per second)\n", report.seeds.size(), seconds,
                seconds > 0 ? static_cast<double>(report.seeds.size()) / seconds : 0.0);

    int status = 0;
    const game::autoplay::BalanceFiles files = game::autoplay::WriteBalanceFiles(report, options.balanceDir);
    if (!files.error.empty()) {
        std::fprintf(stderr, "gridkeep: %s\n", files.error.c_str());
        status = 1;
    } else {
        std::printf("wrote %s and %s\n", files.json.c_str(), files.png.c_str());
    }
    if (const int failed = report.FailedSeeds(); failed > 0) {
        std::fprintf(stderr, "gridkeep: %d of %zu seeds could not be played (see \"failed\" in %s)\n", failed,
                     report.seeds.size(), files.json.c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int Run(const Options& options) {
    engine::Log::SetStderrMinimum(options.verbose ? engine::LogType::Log : engine::LogType::Warning);
    engine::Application::SetDevelopmentBuild(options.dev);
    engine::Application::SetDevelopmentHost(options.devHost);
    beacon::BeaconEnvironment::SetDevelopmentBuild(options.dev);
    beacon::BeaconEnvironment::SetDevelopmentHost(options.devHost);

    // The command line is checked before anything is written: a refused one leaves no data directory
    // or preferences behind.
    if (options.listScenes) {
        std::printf("%s\n", SceneNames().c_str());
        return 0;
    }
    if (options.balance) {
        if (const OptionCheck check = CheckOptions(options, false, true); !Accepted(check)) return check.exitCode;
        return RunBalanceReport(options);
    }
    const bool spineDemo = options.scene == SPINE_DEMO_NAME;
    const std::optional<int> index =
        options.scene.empty() ? std::optional<int>(game::BOOTSTRAP_SCENE) : game::FindSceneByName(options.scene);
    if (!index && !spineDemo) {
        std::fprintf(stderr, "gridkeep: no scene named '%s' (scenes: %s)\n", options.scene.c_str(), SceneNames().c_str());
        return USAGE_ERROR;
    }
    const bool hasDisplay = engine::HasDisplay();
    const bool wholeGame = index == game::BOOTSTRAP_SCENE;
    if (const OptionCheck check = CheckOptions(options, hasDisplay, wholeGame); !Accepted(check)) return check.exitCode;

    engine::IoResult dir = engine::Files::SetDataDirectory(options.dataDir);
    if (!dir.ok) {
        std::fprintf(stderr, "gridkeep: cannot use data directory '%s': %s\n", options.dataDir.c_str(),
                     dir.error.c_str());
        return 1;
    }
    engine::IoResult prefs = engine::Preferences::Open(options.dataDir);
    if (!prefs.ok) std::fprintf(stderr, "gridkeep: preferences are not saved this run: %s\n", prefs.error.c_str());
    const uint64_t seed = options.seed ? *options.seed : engine::Random::SeedFromClock();
    engine::Random::Seed(seed);

    const RunMode mode = ChooseMode(options, hasDisplay, wholeGame);
    const bool offscreen = mode.offscreen;
    const bool windowed = mode.windowed;
    engine::Application::SetHeadless(!windowed);

    // The scripted spine of a level, headless, without content.
    if (spineDemo) {
        std::printf("Gridkeep headless run (data in %s)\n", options.dataDir.c_str());
        const game::SpineDemoResult result = game::RunSpineDemo(options.dataDir);
        engine::Preferences::Close();
        return result.ok ? 0 : 1;
    }

    game::ContentDatabase content;
    const game::LoadResult loaded = content.Load();
    if (!loaded.ok) {
        std::fprintf(stderr, "gridkeep: the game's content has errors:\n");
        for (const std::string& e : loaded.errors) std::fprintf(stderr, "  %s\n", e.c_str());
        engine::Preferences::Close();
        return 1;
    }

    if (!options.beaconUrl.empty()) {
        content.sdk().beaconlytics_eventUrl = options.beaconUrl;
        content.sdk().beaconlytics_apiUrl = options.beaconUrl;
    }
    if (!options.caFile.empty()) content.sdk().beaconlytics_caFile = options.caFile;

    int status = 0;
    {
        engine::Engine engine;
        const bool scripted = !windowed;
        game::SandboxOptions sandbox;
        // In the window and on screenshots the sandbox shows the hero board; headless it plays by
        // itself against the placeholder turret.
        sandbox.heroBoard = windowed || offscreen;
        sandbox.autoStartWaves = !windowed && !offscreen;
        game::RegisterGameScenes(engine, content, sandbox, scripted);
        if (!windowed && !offscreen) {
            engine::Screen::SetSize(540, 960);
            if (mode.botPlays) {
                std::printf("Gridkeep headless autoplay (data in %s, seed %llu)\n", options.dataDir.c_str(),
                            static_cast<unsigned long long>(seed));
                status = RunHeadlessAutoplay(engine, options, seed, content);
            } else {
                std::printf("Gridkeep headless run: %s (data in %s, seed %llu)\n", options.scene.c_str(),
                            options.dataDir.c_str(), static_cast<unsigned long long>(seed));
                LoadFirstScene(engine, *index);
                status = RunHeadlessScene(engine, options.frames > 0 ? options.frames : 60 * 60 * 20);
            }
        } else {
            engine::SdlOptions sdl;
            sdl.headlessOffscreen = offscreen;
            sdl.screenshotPath = options.screenshot;
            sdl.frames = offscreen ? (options.frames > 0 ? options.frames : 60) : options.frames;
            sdl.dev = options.dev;
            sdl.audio = windowed;
            // The drawer reads the scene's ambiance under the names the game's ambiance sets.
            sdl.ambiance = GameAmbianceNames();
            // The bot can play in the window too, to watch it.
            std::unique_ptr<game::autoplay::AutoplayBot> bot;
            game::autoplay::AutoplayStopwatch stopwatch;
            const int64_t saveFailuresBefore = engine::SaveHealth::FailureCount();  // as headless: the run's own
            if (mode.botPlays) {
                game::autoplay::BotOptions botOptions;
                botOptions.levels = options.levels > 0 ? options.levels : 1000000;
                botOptions.KeepRevivePrice(content.economy());
                botOptions.fastWaves = windowed;
                bot = std::make_unique<game::autoplay::AutoplayBot>(engine, botOptions);
                bot->onLevelFinished = [](const game::autoplay::LevelReport& level) {
                    std::printf("%s\n", game::autoplay::AutoplayReport::SummaryLine(level).c_str());
                };
                // In the window the bot's levels measure whole frames, drawing and the display's
                // wait included: the time a watched level took (the frame's length given to the
                // step is game time). The step timer restarts after each frame, so it spans the next.
                sdl.beforeStep = [&bot] { bot->BeforeFrame(); };
                sdl.afterStep = [&bot, &engine, &stopwatch](double) {
                    bot->AfterFrame(stopwatch.StepSeconds());
                    stopwatch.BeforeStep();
                    stopwatch.AfterFrame(engine);
                    if (bot->finished() && !bot->stopReason().empty())
                        std::printf("autoplay stopped early: %s\n", bot->stopReason().c_str());
                    return !bot->finished();
                };
            }
            engine::SdlBackend backend;
            std::string error;
            if (!backend.Init(sdl, &error)) {
                std::fprintf(stderr, "gridkeep: cannot open the window: %s\n", error.c_str());
                engine::Preferences::Close();
                return 1;
            }
            LoadFirstScene(engine, *index);
            stopwatch.BeforeStep();
            status = backend.Run(engine, sdl);
            if (offscreen && status == 0) std::printf("wrote %s\n", options.screenshot.c_str());
            if (bot) bot->EndRun();
            if (bot && !options.report.empty()) {
                game::autoplay::AutoplayReport report;
                report.seed = seed;
                report.levels = bot->levels();
                stopwatch.Fill(report);
                report.saveErrors = engine::SaveHealth::FailureCount() - saveFailuresBefore;
                if (!WriteReport(options.report, report)) status = 1;
            }
        }
    }
    engine::Preferences::Close();
    return status;
}

}  // namespace gk::app
