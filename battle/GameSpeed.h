// The player's chosen battle speed (normal or double), kept in the preferences, and the one place
// that says which time scale normal play runs at: pauses, popups and the tutorial come back to it.
#pragma once

namespace game {

// Class-wide: no instance. The chosen speed applies only while a wave runs; between waves, and
// outside a battle, normal play runs at 1. A frozen game (time scale 0) stays frozen until its
// holder lets go, and then returns to RunningScale().
class GameSpeed {
public:
    static constexpr const char* SPEED_KEY = "GameSpeed";
    static constexpr int NORMAL = 1;
    static constexpr int FAST = 2;

    // Stored FAST means double speed; anything else (or nothing stored) normal.
    static int GetChosenSpeed();
    // Stores NORMAL or FAST (any other value counts as NORMAL) and applies it at once unless the
    // game is frozen.
    static void SetChosenSpeed(int speed);
    static void ToggleChosenSpeed() { SetChosenSpeed(GetChosenSpeed() == FAST ? NORMAL : FAST); }

    // The chosen speed while the scene's WaveManager runs a wave, otherwise 1.
    static float RunningScale();
    // Sets the time scale to RunningScale() unless it is 0: a pause in force is left to its holder.
    // The waves call it when one starts or finishes.
    static void ApplyUnlessFrozen();
};

}  // namespace game
