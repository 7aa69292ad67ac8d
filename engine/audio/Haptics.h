// Haptic presets. This device has no vibration motor: calls are recorded, in order, for tests and
// the development overlay, and nothing else happens.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class HapticPreset {
    None,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

const char* HapticPresetName(HapticPreset preset);

enum class HapticCallKind { Init, Release, Play };

struct HapticCall {
    HapticCallKind kind = HapticCallKind::Play;
    HapticPreset preset = HapticPreset::None;  // for Play
    uint64_t frame = 0;                        // Time::frameCount() at the call
    bool initialized = false;                  // whether the haptics engine was running at the call

    friend bool operator==(const HapticCall&, const HapticCall&) = default;
};

// State of the current engine (a new engine starts released, with no calls).
class Haptics {
public:
    // Starts / releases the haptics engine (advertisements take the device over in between).
    static void Init();
    static void Release();
    static bool isInitialized();
    static void Play(HapticPreset preset);

    static const std::vector<HapticCall>& calls();
    static void ClearCalls();
};

}  // namespace engine
