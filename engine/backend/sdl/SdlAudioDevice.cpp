// Players mirrored onto SDL_mixer channels.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

namespace {

// Pitch is resampled in steps of 1/50: a randomised pitch reuses a handful of buffers.
constexpr float PITCH_STEPS = 50.0f;
constexpr float RESUME_MIN_SECONDS = 0.02f;  // closer to the start, a resumed sound starts over

// Rounds to the nearest step: 1.234 becomes 62 and plays as 1.24. The minimum of 1 keeps the
// resampling step above 0.
int PitchKey(float pitch) { return std::max(1, static_cast<int>(std::lround(pitch * PITCH_STEPS))); }

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(const AudioConfiguration& configuration) {
    // Reopening drops the converted sounds, which were made for the old rate and channel count.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no audio device: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(configuration.sampleRate, AUDIO_S16SYS, configuration.speakerChannels,
                      configuration.bufferSize) != 0) {
        Log::Warning(std::string("audio: cannot open the mixer: ") + Mix_GetError());
        // Undone by hand, because Close does nothing while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked for, and all resampling goes
    // by the real values.
    Mix_QuerySpec(&rate_, &format, &outChannels_);
    Mix_AllocateChannels(CHANNELS);
    open_ = true;
    return true;
}

void SdlAudioDevice::Close() {
    if (!open_) return;
    // Voices go before the sounds, since a channel or a partial chunk may still point into a
    // sound's samples. The mixer is closed last, once its chunks are freed.
    for (auto& [player, voice] : voices_) Stop(voice);
    voices_.clear();
    Mix_HaltChannel(-1);
    ClearSounds();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    ownedChannels_ = 0;
}

void SdlAudioDevice::ClearSounds() {
    // The chunks only borrow the pcm buffers, so they are freed first and the buffers go with the
    // map entries.
    for (auto& [key, sound] : sounds_)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    sounds_.clear();
}

int SdlAudioDevice::ChannelOf(const AudioSource& player) const {
    auto it = voices_.find(&player);
    return it == voices_.end() ? -1 : it->second.channel;
}

int SdlAudioDevice::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

// Goes by the ownership bits rather than by what is audible, so a channel whose sound has run out
// stays taken until its voice is stopped. With bits 0 and 2 set it returns 1. One bit per channel
// limits CHANNELS to 32.
int SdlAudioDevice::FreeChannel() const {
    for (int c = 0; c < CHANNELS; ++c)
        if (!(ownedChannels_ & (1u << c))) return c;
    return -1;
}

// Looks for samples in the clip itself, then in a recipe of its name, then in a file of that name.
// `frequency` and `channels` are set only when the result is not null.
const std::vector<float>* SdlAudioDevice::Samples(const AudioClip& clip, int& frequency, int& channels) {
    if (!clip.samples().empty()) {
        frequency = clip.frequency() > 0 ? clip.frequency() : SoundSynth::DEFAULT_SAMPLE_RATE;
        channels = std::max(clip.channels(), 1);
        return &clip.samples();
    }
    // A name that failed once is not tried again, so its error is logged a single time.
    if (reported_.count(clip.name())) return nullptr;
    auto it = namedSources_.find(clip.name());
    if (it == namedSources_.end()) {
        Source source;
        if (SoundSynth::Has(clip.name())) {
            source.samples = SoundSynth::Synthesize(clip.name());
            source.frequency = SoundSynth::DEFAULT_SAMPLE_RATE;
            source.channels = 1;
        } else if (SDL_RWops* file = SDL_RWFromFile(clip.name().c_str(), "rb")) {
            // A sound file: the mixer decodes it into the device format.
            if (Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1)) {
                const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
                const size_t count = chunk->alen / sizeof(int16_t);
                source.samples.resize(count);
                for (size_t i = 0; i < count; ++i) source.samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
                // Stored with the samples, so they can still be converted correctly after the
                // device reopens at another rate.
                source.frequency = rate_;
                source.channels = outChannels_;
                Mix_FreeChunk(chunk);
            }
        }
        if (source.samples.empty()) {
            Log::Error("audio: clip '" + clip.name() +
                       "' has no samples, no synthesised sound and no readable file of that name; it plays nothing");
            reported_.insert(clip.name());
            return nullptr;
        }
        it = namedSources_.emplace(clip.name(), std::move(source)).first;
    }
    frequency = it->second.frequency;
    channels = it->second.channels;
    return &it->second.samples;
}

// Returns the clip converted to the device format at one pitch, from the cache when it was made
// before. Null means no samples were found; a sound too short to give any output comes back
// without a chunk, which Start checks for.
SdlAudioDevice::Sound* SdlAudioDevice::SoundFor(const AudioClip& clip, int pitchKey) {
    const uint64_t key = reinterpret_cast<uintptr_t>(&clip) * 1021u + static_cast<uint64_t>(pitchKey);
    if (auto it = sounds_.find(key); it != sounds_.end()) return &it->second;
    int frequency = 0, channels = 0;
    const std::vector<float>* samples = Samples(clip, frequency, channels);
    if (!samples) return nullptr;

    // Linear resampling: the source advances `step` frames per output frame.
    const double pitch = static_cast<double>(pitchKey) / PITCH_STEPS;
    // A 44100 Hz clip at pitch 1.5 on a 48000 Hz device has a step of about 1.378, so 44100 frames
    // become 32000, or two thirds of a second.
    const double step = static_cast<double>(frequency) * pitch / static_cast<double>(rate_);
    const size_t sourceFrames = samples->size() / static_cast<size_t>(channels);
    const auto outFrames = static_cast<size_t>(static_cast<double>(sourceFrames) / step);
    Sound sound;
    sound.pcm.resize(outFrames * static_cast<size_t>(outChannels_));
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const auto i0 = static_cast<size_t>(pos);
        // The last frame has no successor, so it is blended with itself. With no source frames the
        // loop does not run and the subtraction cannot wrap.
        const size_t i1 = std::min(i0 + 1, sourceFrames - 1);
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < outChannels_; ++c) {
            // Several channels are averaged for a mono device. Otherwise each output takes the
            // source channel of its number, and outputs beyond the last repeat it, so mono reaches
            // both sides of stereo.
            auto at = [&](size_t frame) {
                if (outChannels_ == 1 && channels > 1) {
                    float sum = 0;
                    for (int k = 0; k < channels; ++k)
                        sum += (*samples)[frame * static_cast<size_t>(channels) + static_cast<size_t>(k)];
                    return sum / static_cast<float>(channels);
                }
                return (
                    *samples)[frame * static_cast<size_t>(channels) + static_cast<size_t>(std::min(c, channels - 1))];
            };
            // Position 2.25 takes three quarters of frame 2 and one quarter of frame 3.
            const float v = at(i0) + (at(i1) - at(i0)) * frac;
            sound.pcm[i * static_cast<size_t>(outChannels_) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
    }
    // Moved into the map before the chunk is made, because the chunk points at this pcm buffer,
    // which must not be resized while it is in use.
    auto& stored = sounds_.emplace(key, std::move(sound)).first->second;
    if (!stored.pcm.empty())
        stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                                         static_cast<Uint32>(stored.pcm.size() * sizeof(int16_t)));
    return &stored;
}

void SdlAudioDevice::Start(const AudioSource& player, Voice& voice, bool resume) {
    const int key = PitchKey(player.pitch);
    // Gives back the voice's old channel first, so a restart can take it again even when all
    // others are busy.
    Stop(voice);
    // Noted before anything can fail, so Sync sees this play as handled and does not retry a
    // failed start, with its warning, every frame.
    voice.clip = player.clip.get();
    voice.playCount = player.playCount();
    voice.pitchKey = key;
    Sound* sound = SoundFor(*player.clip, key);
    if (!sound || !sound->chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warning("audio: every mixer channel is busy; a sound was dropped");
        return;
    }
    Mix_Chunk* chunk = sound->chunk;
    const float pitch = static_cast<float>(key) / PITCH_STEPS;
    // The buffer is already shortened or stretched by the pitch: 1 second into the clip at pitch 2
    // is frame 24000 at 48000 Hz.
    const auto offsetFrames = static_cast<size_t>(player.time() / pitch * static_cast<float>(rate_));
    const size_t frames = sound->pcm.size() / static_cast<size_t>(outChannels_);
    // Looping players restart from the beginning, since a chunk cut from the middle would repeat
    // only its tail.
    if (resume && !player.loop && player.time() > RESUME_MIN_SECONDS && offsetFrames < frames) {
        const size_t offset = offsetFrames * static_cast<size_t>(outChannels_);
        // Shares the sound's samples from a whole frame onward, so the channels stay in step.
        voice.partial = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->pcm.data() + offset),
                                          static_cast<Uint32>((sound->pcm.size() - offset) * sizeof(int16_t)));
        if (voice.partial) chunk = voice.partial;
    }
    // Set before playing, because a channel keeps the volume of whatever used it last.
    Mix_Volume(channel, static_cast<int>(std::lround(player.outputVolume() * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, player.loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: cannot play: ") + Mix_GetError());
        Stop(voice);
        return;
    }
    ownedChannels_ |= 1u << channel;
    voice.channel = channel;
    voice.held = false;
}

// Harmless on a voice that has no channel. The channel is halted before the partial chunk it may
// be playing is freed. Clip and play count stay, so Sync still recognises the play.
void SdlAudioDevice::Stop(Voice& voice) {
    if (voice.channel >= 0) {
        Mix_HaltChannel(voice.channel);
        ownedChannels_ &= ~(1u << voice.channel);
    }
    if (voice.partial) Mix_FreeChunk(voice.partial);  // frees only the chunk, not the samples
    voice.partial = nullptr;
    voice.channel = -1;
    voice.held = false;
}

// Brings the mixer in line with the players: unmark every voice, start or update those whose
// player is sounding, then release the ones left unmarked.
void SdlAudioDevice::Sync(const std::vector<AudioSource*>& players, float /*masterVolume*/, bool /*paused*/) {
    if (!open_) return;
    for (auto& [player, voice] : voices_) voice.seen = false;
    for (const AudioSource* player : players) {
        const bool sounding = player->isPlaying() && player->clip && player->pitch > 0.0f;
        auto it = voices_.find(player);
        if (!sounding) {
            if (it != voices_.end()) it->second.seen = false;  // released below
            continue;
        }
        Voice& voice = it != voices_.end() ? it->second : voices_[player];
        voice.seen = true;
        // A new play starts at the clip's beginning (the player has already advanced by the
        // frame it started in); a pitch change mid-play picks up where the player is.
        if (voice.clip != player->clip.get() || voice.playCount != player->playCount())
            Start(*player, voice, false);
        else if (voice.pitchKey != PitchKey(player->pitch))
            Start(*player, voice, true);
        // This play has no channel, because its start failed or was dropped; it stays silent until
        // the clip, play count or pitch step changes.
        if (voice.channel < 0) continue;
        Mix_Volume(voice.channel, static_cast<int>(std::lround(player->outputVolume() * MIX_MAX_VOLUME)));
        const bool held = player->isHeldByPause();
        // Start clears `held`, so a sound restarted while its player is held gets paused again in
        // this same pass.
        if (held != voice.held) {
            if (held)
                Mix_Pause(voice.channel);
            else
                Mix_Resume(voice.channel);
            voice.held = held;
        }
    }
    gone_.clear();
    // Players missing from the list are used here only as keys and not dereferenced, so they may
    // already be destroyed.
    for (auto& [player, voice] : voices_)
        if (!voice.seen) {
            Stop(voice);
            gone_.push_back(player);
        }
    // Erased in a second pass, since erasing inside the loop over voices_ would invalidate its
    // iterator.
    for (const AudioSource* player : gone_) voices_.erase(player);
}

}  // namespace engine
