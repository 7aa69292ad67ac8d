// Start-up of the game process: data directory, preferences, scenes, and the chosen run mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gk::app {

struct Options {
    std::string dataDir;
    bool headless = false;
    std::string scene;
    std::string screenshot;
    int frames = 0;
    std::optional<uint64_t> seed;
    bool dev = false;
    bool verbose = false;
    bool listScenes = false;
    bool autoplay = false;      // the bot plays (always so headless, unless a scene is chosen)
    int levels = 0;             // levels the bot plays; 0: three headless, until closed in a window
    std::string report;         // JSON report of the bot's levels

    Options();
};

// Returns the process exit status; errors are printed on standard error.
int Run(const Options& options);

}  // namespace gk::app
