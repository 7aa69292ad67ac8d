// The haptics recorder.
#include "engine/audio/Haptics.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Per-engine state, so that every test harness starts clean.
class HapticsRecorder : public EngineSystem {
public:
    // Copies the flag as it stands at the call, so callers that change it must record first.
    void Record(HapticCallKind kind, HapticPreset preset) {
        calls.push_back({kind, preset, Time::frameCount(), initialized});
    }
    std::vector<HapticCall> calls;
    bool initialized = false;
};

// Looked up afresh on each call, so the state follows whichever engine is current.
HapticsRecorder& recorder() { return Engine::Current().GetSystem<HapticsRecorder>(); }
}  // namespace

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::None: return "None";
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    // Reached just for a value outside the enumerators, such as one made by a cast.
    return "?";
}

void Haptics::Init() {
    HapticsRecorder& r = recorder();
    // Recorded before the flag changes: a first Init shows initialized false, a repeated one shows
    // true.
    r.Record(HapticCallKind::Init, HapticPreset::None);
    r.initialized = true;
}

void Haptics::Release() {
    HapticsRecorder& r = recorder();
    r.Record(HapticCallKind::Release, HapticPreset::None);
    r.initialized = false;
}

bool Haptics::isInitialized() { return recorder().initialized; }

// Recorded even while released; the entry's initialized field tells the two cases apart.
void Haptics::Play(HapticPreset preset) { recorder().Record(HapticCallKind::Play, preset); }

// Live reference: later calls append to the same vector and ClearCalls empties it.
const std::vector<HapticCall>& Haptics::calls() { return recorder().calls; }

// Leaves the initialized flag alone.
void Haptics::ClearCalls() { recorder().calls.clear(); }

}  // namespace engine
