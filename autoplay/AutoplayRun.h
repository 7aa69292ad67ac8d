// A headless autoplay run: the game from its bootstrap scene, played by the bot as fast as the
// machine allows (exact frames, no sleeping), until it has played the asked number of levels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayReport.h"

namespace engine {
class Engine;
}

namespace game::autoplay {

// How the bootstrap scene's frames keep up with real time. The start-up pipeline's steps are
// bounded in game time, and an outside service answering over the network (the analytics backend)
// needs its real seconds.
enum class StartUpPacing {
    None,      // as fast as the rest of the run
    RealTime,  // the whole bootstrap no faster than real time, as on a device
    // No faster than real time only while HTTP requests are in flight: the network gets its real
    // seconds, the fixed waits of the pipeline do not cost any.
    WhileRequestsInFlight,
};

struct RunOptions {
    BotOptions bot;
    uint64_t seed = 0;  // recorded in the report; the caller seeds the generator
    double frameSeconds = 1.0 / 60.0;
    // Game seconds allowed per level (from the end of the one before) before the run gives up (a
    // stuck bot or an endless level).
    double maxSecondsPerLevel = 20 * 60;
    // Receives one summary line per finished level.
    std::function<void(const std::string&)> print;
    // Called after every frame: where a test watches the game or changes a service under it.
    std::function<void()> afterFrame;
    StartUpPacing startUpPacing = StartUpPacing::None;
};

struct RunResult {
    AutoplayReport report;
    bool completed = false;  // every asked level was played to its end
    std::vector<MetaClaim> claims;  // what the bot claimed in the menu, in order
    std::string error;       // why not, when not (e.g. "out of energy and gems after 2 of 6 levels won")
};

// `engine` has the game's scenes registered; the run loads the bootstrap scene itself.
RunResult RunHeadless(engine::Engine& engine, const RunOptions& options);

}  // namespace game::autoplay
