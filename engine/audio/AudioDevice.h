// Where the players' sound goes: a backend implements the device; the null device plays nothing.
#pragma once

#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

// Timing belongs to the AudioSystem, not to the device: players advance with real frame time
// whatever the device does, so a device only mirrors their state.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // Opens or reopens the output; false when the configuration cannot be used.
    virtual bool Open(const AudioConfiguration& configuration) = 0;
    // Called once per frame after the players advanced: a mixing device starts, stops and adjusts
    // its channels to match (`players` are the enabled players, playing or not).
    virtual void Sync(const std::vector<AudioSource*>& players, float masterVolume, bool paused) = 0;
};

// Headless: accepts every configuration, plays nothing.
class NullAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    bool Open(const AudioConfiguration&) override { return true; }
    void Sync(const std::vector<AudioSource*>&, float, bool) override {}
};

}  // namespace engine
