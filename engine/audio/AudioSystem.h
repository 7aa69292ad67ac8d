// Per-engine audio state: the enabled players, master volume, global pause, the output
// configuration and the device. Steps the players once per frame before the updates.
#pragma once

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    static AudioSystem& Get() { return Engine::Current().GetSystem<AudioSystem>(); }

    // Advances the players by the frame's real time, then syncs the device.
    void OnInput() override;

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    const AudioConfiguration& configuration() const { return configuration_; }
    // See AudioOutput::Reset.
    bool Reset(const AudioConfiguration& configuration);
    // The backend reports a configuration forced on the device from outside; players keep going.
    void SetDeviceConfiguration(const AudioConfiguration& configuration) { configuration_ = configuration; }

    AudioDevice& device() { return *device_; }
    // Opens the new device with the current configuration.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // Enabled players in the order they were enabled; players list themselves.
    const std::vector<AudioSource*>& players() const { return players_; }
    void Add(AudioSource& player);
    void Remove(AudioSource& player);

private:
    std::unique_ptr<AudioDevice> device_;
    AudioConfiguration configuration_;
    std::vector<AudioSource*> players_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace engine
