// Game time (scaled), real time, frame counts and the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

// Read anywhere on the main thread. Inside a physics step, deltaTime() is the step length and
// time() the physics clock. The time scale the game uses is 0, 1 or 2; a change applies from the
// next update's deltas. A scale above 1 does not lengthen the steps: each frame runs as that many
// updates (rounded up), each with its share of the frame's real time, so at 2 a frame holds two
// updates of a normal frame's game time, and the game plays exactly as at 1 in half the frames.
// frameCount() counts updates.
class Time {
public:
    static float deltaTime();
    static double time();
    static float unscaledDeltaTime();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static float fixedDeltaTime();
    static double fixedTime();
    static bool inPhysicsStep();
};

struct TimeState {
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;  // catch-up cap: at most this much game time per frame steps physics
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
