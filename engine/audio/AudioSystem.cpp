// Player stepping, global controls and output configuration.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

// Holds the enabled players and the output device, starting with a silent one. Each frame the
// players advance first and the device is then synced to the result. The AudioListener and
// AudioOutput functions forward to the current system.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) { (void)device_->Open(configuration_); }

void AudioSystem::OnInput() {
    const double real = Time::unscaledDeltaTime();
    for (AudioSource* p : players_) p->Advance(real);
    device_->Sync(players_, masterVolume_, paused_);
}

void AudioSystem::SetMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

bool AudioSystem::Reset(const AudioConfiguration& configuration) {
    // Returns before the stop below, so asking again for the configuration in force interrupts no
    // sound.
    if (configuration == configuration_) return true;
    // Reopening the device cuts every sound, whether or not the new configuration takes.
    for (AudioSource* p : players_) p->Stop();
    // configuration_ changes only after a successful open; on refusal the device is reopened with
    // the old one, which is still stored.
    if (!device_->Open(configuration)) {
        (void)device_->Open(configuration_);
        return false;
    }
    configuration_ = configuration;
    return true;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // Null selects the silent device, so device_ is never empty when OnInput uses it.
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    (void)device_->Open(configuration_);
}

void AudioSystem::Add(AudioSource& player) {
    // A player listed twice would advance twice per frame.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AudioSystem::Remove(AudioSource& player) { std::erase(players_, &player); }

float AudioListener::volume() { return AudioSystem::Get().masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetMasterVolume(volume); }
bool AudioListener::pause() { return AudioSystem::Get().paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }

AudioConfiguration AudioOutput::GetConfiguration() { return AudioSystem::Get().configuration(); }
bool AudioOutput::Reset(const AudioConfiguration& configuration) { return AudioSystem::Get().Reset(configuration); }

}  // namespace engine
