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

    Options();
};

// Returns the process exit status; errors are printed on standard error.
int Run(const Options& options);

}  // namespace gk::app
