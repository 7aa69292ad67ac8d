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
    // Runs the bootstrap scene no faster than real time, as on a device: the start-up pipeline's
    // steps are bounded in game time, and an outside service answering over the network (the
    // analytics backend) needs its real seconds. Off, the bootstrap runs as fast as the rest.
    bool paceStartUp = false;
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
