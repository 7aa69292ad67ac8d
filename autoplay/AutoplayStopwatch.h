// The wall-clock measurements of a bot's run, taken alike headless and in the window: how long
// each engine step took, how long the run took to its first menu frame, and how long in all.
#pragma once

#include <chrono>
#include <optional>

#include "autoplay/AutoplayReport.h"

namespace engine {
class Engine;
}

namespace game::autoplay {

class AutoplayStopwatch {
public:
    // The run starts when the stopwatch is made.
    AutoplayStopwatch();

    void BeforeStep();
    // Wall-clock seconds since the last BeforeStep.
    double StepSeconds() const;
    // After each frame: the first one that shows the menu marks the cold start.
    void AfterFrame(engine::Engine& engine);
    // Sets the report's cold start (when a menu frame was seen) and its total, up to now.
    void Fill(AutoplayReport& report) const;

private:
    using WallClock = std::chrono::steady_clock;
    static double Since(WallClock::time_point start);

    WallClock::time_point start_;
    WallClock::time_point stepStart_;
    std::optional<double> coldStartSeconds_;
};

}  // namespace game::autoplay
