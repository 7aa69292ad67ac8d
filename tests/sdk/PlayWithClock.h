// Steps frames with the calendar clock moving along, as a running device's clock does.
#pragma once

#include "engine/Clock.h"
#include "engine/backend/headless/Harness.h"

namespace gk::test {

// Frames of `frame` real seconds until `seconds` have passed, each after moving the clock by as much.
inline void PlayWithClock(engine::Harness& harness, double seconds, double frame) {
    for (double played = 0; played + 1e-9 < seconds; played += frame) {
        engine::Clock::Advance(frame);
        harness.Step(1, frame);
    }
}

}  // namespace gk::test
