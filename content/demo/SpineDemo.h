// A short scripted run of the level spine, headless: used by the game command until the
// playable game exists, and as a smoke test of the engine and the save store.
#pragma once

#include <string>

namespace game {

struct SpineDemoResult {
    bool ok = false;
    int levelBefore = 0;
    int levelAfter = 0;
    int framesRun = 0;
};

// Plays the spine in `dataDirectory`, printing one line per step to standard output.
SpineDemoResult RunSpineDemo(const std::string& dataDirectory);

}  // namespace game
