// The engine's audio device on SDL_mixer: every playing AudioSource gets a mixer channel.
//
// What it implements: volume (the player's output volume, master volume included), pitch by
// resampling the clip's samples, looping, the listener pause (held players pause their channel),
// starting mid-clip, reopening with another output configuration. Clips come from their own
// samples, else from the sound synthesiser by name, else from a sound file at the clip's name.
// A clip with none of these logs one error and plays nothing.
// What it does not: positional sound, streaming music, effects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* name() const override { return "sdl_mixer"; }
    bool Open(const AudioConfiguration& configuration) override;
    void Sync(const std::vector<AudioSource*>& players, float masterVolume, bool paused) override;
    void Close();

    bool isOpen() const { return open_; }
    int sampleRate() const { return rate_; }
    // The mixer channel playing `player`, or −1.
    int ChannelOf(const AudioSource& player) const;
    // Channels the mixer is playing right now (paused ones included).
    int playingChannels() const;

private:
    struct Sound {  // a clip resampled for the device at one pitch
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {  // a player's channel
        int channel = -1;
        const AudioClip* clip = nullptr;
        uint32_t playCount = 0;
        int pitchKey = 0;
        bool held = false;
        Mix_Chunk* partial = nullptr;  // a chunk starting mid-clip, owned by the voice
        bool seen = false;
    };

    // The clip's samples (own, synthesised or loaded), or nullptr after logging once.
    const std::vector<float>* Samples(const AudioClip& clip, int& frequency, int& channels);
    Sound* SoundFor(const AudioClip& clip, int pitchKey);
    // `resume`: continue from the player's position rather than from the start.
    void Start(const AudioSource& player, Voice& voice, bool resume);
    void Stop(Voice& voice);
    int FreeChannel() const;
    void ClearSounds();

    bool open_ = false;
    int rate_ = 0;
    int outChannels_ = 2;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<uint64_t, Sound> sounds_;  // key: clip address × pitch step
    struct Source {
        std::vector<float> samples;
        int frequency = 0;
        int channels = 0;
    };
    std::unordered_map<std::string, Source> namedSources_;  // synthesised or loaded by name
    std::unordered_set<std::string> reported_;
    std::vector<const AudioSource*> gone_;
    uint32_t ownedChannels_ = 0;  // one bit per mixer channel a voice holds
};

}  // namespace engine
