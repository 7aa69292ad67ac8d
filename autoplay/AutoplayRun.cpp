// The headless autoplay loop.
#include "autoplay/AutoplayRun.h"

#include <chrono>

#include "content/scenes/BootstrapScene.h"
#include "engine/Engine.h"
#include "engine/SaveHealth.h"

namespace game::autoplay {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

RunResult RunHeadless(engine::Engine& engine, const RunOptions& options) {
    RunResult result;
    result.report.seed = options.seed;
    const Clock::time_point start = Clock::now();
    const int64_t saveFailuresBefore = engine::SaveHealth::FailureCount();
    AutoplayBot bot(engine, options.bot);
    bot.onLevelFinished = [&](const LevelReport& level) {
        if (options.print) options.print(AutoplayReport::SummaryLine(level));
    };

    engine.LoadSceneNow(BOOTSTRAP_SCENE);
    bool sawMenu = false;
    const double limit = options.maxSecondsPerLevel * options.bot.levels;
    while (!bot.finished() && !engine.quitRequested()) {
        if (engine.time().unscaledTime > limit) {
            result.error = "gave up after " + std::to_string(static_cast<int>(limit)) + " s of play";
            break;
        }
        bot.BeforeFrame();
        const Clock::time_point frameStart = Clock::now();
        engine.Step(options.frameSeconds);
        bot.AfterFrame(Since(frameStart));
        if (options.afterFrame) options.afterFrame();
        if (!sawMenu && engine.activeScene().buildIndex() == MENU_SCENE) {
            sawMenu = true;
            result.report.coldStartSeconds = Since(start);
        }
    }
    result.report.levels = bot.levels();
    result.report.totalWallSeconds = Since(start);
    result.report.saveErrors = engine::SaveHealth::FailureCount() - saveFailuresBefore;
    result.completed = bot.finished() && result.error.empty();
    if (!result.completed && result.error.empty()) result.error = "the game quit before the levels were played";
    return result;
}

}  // namespace game::autoplay
