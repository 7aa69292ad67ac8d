// The headless autoplay loop.
#include "autoplay/AutoplayRun.h"

#include <chrono>
#include <optional>
#include <thread>

#include "autoplay/AutoplayStopwatch.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/HttpPollSystem.h"
#include "engine/SaveHealth.h"

namespace game::autoplay {

namespace {

// The game's calendar clock stands still at a whole second for the run (unless a test already set
// it): the dates the game keeps (energy regeneration, the install date) then follow the seed and
// the frames, not how long the machine takes for them, and none lies in the player's future.
class FrozenCalendar {
public:
    FrozenCalendar() : owned_(!engine::Clock::HasOverride()) {
        if (owned_)
            engine::Clock::SetOverride(std::chrono::floor<std::chrono::seconds>(engine::Clock::NowTimePoint()));
    }
    ~FrozenCalendar() {
        if (owned_) engine::Clock::SetOverride(std::nullopt);
    }
    FrozenCalendar(const FrozenCalendar&) = delete;
    FrozenCalendar& operator=(const FrozenCalendar&) = delete;

private:
    bool owned_;
};

// Sleeps before bootstrap frames so that, while pacing, game time runs no faster than real time.
class StartUpPacer {
public:
    explicit StartUpPacer(StartUpPacing pacing) : pacing_(pacing) {}

    void BeforeFrame(engine::Engine& engine) {
        if (!Paced(engine)) {
            from_.reset();
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!from_) from_ = Reference{now, engine.time().unscaledTime};
        const std::chrono::duration<double> gameElapsed(engine.time().unscaledTime - from_->gameTime);
        std::this_thread::sleep_until(from_->realTime + std::chrono::duration_cast<std::chrono::steady_clock::duration>(gameElapsed));
    }

private:
    struct Reference {
        std::chrono::steady_clock::time_point realTime;
        double gameTime = 0;
    };

    bool Paced(engine::Engine& engine) const {
        if (pacing_ == StartUpPacing::None || engine.activeScene().buildIndex() != BOOTSTRAP_SCENE) return false;
        if (pacing_ == StartUpPacing::RealTime) return true;
        const engine::HttpPollSystem* http = engine.FindSystem<engine::HttpPollSystem>();
        return http && http->InFlightCount() > 0;
    }

    StartUpPacing pacing_;
    std::optional<Reference> from_;  // where the paced stretch began
};

}  // namespace

RunResult RunHeadless(engine::Engine& engine, const RunOptions& options) {
    RunResult result;
    result.report.seed = options.seed;
    AutoplayStopwatch stopwatch;
    const FrozenCalendar calendar;
    const int64_t saveFailuresBefore = engine::SaveHealth::FailureCount();
    AutoplayBot bot(engine, options.bot);
    bot.onLevelFinished = [&](const LevelReport& level) {
        if (options.print) options.print(AutoplayReport::SummaryLine(level));
    };

    engine.LoadSceneNow(BOOTSTRAP_SCENE);
    StartUpPacer pacer(options.startUpPacing);
    // The allowance runs from the end of the previous level, so replays and the tutorial get their own.
    size_t levelsSeen = 0;
    double levelStart = 0;
    while (!bot.finished() && !engine.quitRequested()) {
        if (bot.levels().size() != levelsSeen) {
            levelsSeen = bot.levels().size();
            levelStart = engine.time().unscaledTime;
        }
        if (engine.time().unscaledTime - levelStart > options.maxSecondsPerLevel) {
            result.error = "gave up after " + std::to_string(static_cast<int>(options.maxSecondsPerLevel)) +
                           " s of play without finishing a level";
            break;
        }
        pacer.BeforeFrame(engine);
        bot.BeforeFrame();
        stopwatch.BeforeStep();
        engine.Step(options.frameSeconds);
        bot.AfterFrame(stopwatch.StepSeconds());
        if (options.afterFrame) options.afterFrame();
        stopwatch.AfterFrame(engine);
    }
    bot.EndRun();
    result.report.levels = bot.levels();
    stopwatch.Fill(result.report);
    result.report.saveErrors = engine::SaveHealth::FailureCount() - saveFailuresBefore;
    const MetaCounts& meta = bot.meta().counts();
    result.report.dailyClaimed = meta.dailyClaimed;
    result.report.missionsClaimed = meta.missionsClaimed;
    result.report.cardsUpgraded = meta.cardsUpgraded;
    result.report.offersClaimed = meta.offersClaimed;
    result.claims = bot.meta().claims();
    if (result.error.empty()) result.error = bot.stopReason();
    result.completed = bot.finished() && result.error.empty();
    if (!result.completed && result.error.empty()) result.error = "the game quit before the levels were played";
    return result;
}

}  // namespace game::autoplay
