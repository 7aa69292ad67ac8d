// Vibration presets, at most one per preset per frame, and the stored on/off setting.
#pragma once

#include "engine/audio/Haptics.h"

namespace game {

// Class-wide: no instance. The table of last plays belongs to the running engine, so it lasts the
// whole run.
class HapticManager {
public:
    static constexpr const char* STATE_KEY = "quill_haptics_enabled";

    // Plays `type` unless vibration is off or the same preset already played this frame. None
    // plays nothing.
    static void Trigger(engine::HapticPreset type);
    // Stored 1 means on, anything else off; absent means on.
    static bool GetHapticState();
    static void SetHapticState(bool state);
    // Start / release the platform's haptics engine (the ads layer releases it around an
    // advertisement).
    static void InitilaizeHaptic();
    static void ReleaseHaptic();
};

}  // namespace game
