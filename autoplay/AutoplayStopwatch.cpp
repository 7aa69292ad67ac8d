// The run's wall-clock measurements.
#include "autoplay/AutoplayStopwatch.h"

#include "content/scenes/BootstrapScene.h"
#include "engine/Engine.h"

namespace game::autoplay {

// stepStart_ copies start_, which is declared before it and so set first; a StepSeconds call
// before any BeforeStep counts from the start of the run.
AutoplayStopwatch::AutoplayStopwatch() : start_(WallClock::now()), stepStart_(start_) {}

double AutoplayStopwatch::Since(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

void AutoplayStopwatch::BeforeStep() { stepStart_ = WallClock::now(); }

double AutoplayStopwatch::StepSeconds() const { return Since(stepStart_); }

void AutoplayStopwatch::AfterFrame(engine::Engine& engine) {
    // Set once only: later returns to the menu between levels leave the first value alone.
    if (!coldStartSeconds_ && engine.activeScene().buildIndex() == MENU_SCENE) coldStartSeconds_ = Since(start_);
}

void AutoplayStopwatch::Fill(AutoplayReport& report) const {
    report.coldStartSeconds = coldStartSeconds_;
    report.totalWallSeconds = Since(start_);
}

}  // namespace game::autoplay
