// The audio manager: clip table, player pool, mute and pause.
#include "interface/GlobalAudioManager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundSynth.h"

namespace game {

namespace {
// Turns the configured sounds into a table keyed by tag and plays them on audio sources added to
// the manager's own object. Creation fills the table and the pool before the start step plays the
// autoplay tag. A play looks its tag up, takes a player in rotation and copies the entry's
// settings onto it; a stop looks up the same entry and searches the pool for its clip. Mute and
// pause bypass the pool and act on the shared audio listener.
constexpr float PITCH_VARIATION = 0.1f;
// A pitch at or below zero would hold the player for ever.
constexpr float MIN_PITCH = 0.01f;
}  // namespace

void GlobalAudioManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    audioConfiguration = engine::AudioOutput::GetConfiguration();

    clipDict.clear();
    for (const ClipConfig& config : clipConfigs) {
        if (config.tag == ClipTag::None) {
            engine::Log::Error("None can't be used as a source tag!");
            continue;
        }
        // A tag listed twice keeps its last entry. The table holds copies, so the clip set below
        // leaves clipConfigs unchanged.
        ClipConfig& entry = clipDict[config.tag] = config;
        // Resolved once and kept, because ResolveClip can build a new clip on each call and Stop
        // compares clip pointers.
        entry.clip = config.ResolveClip();
        if (!entry.clip)
            engine::Log::Warning(std::string("Clip config ") + ClipTagName(config.tag) + " has no clip");
        else if (entry.clip->samples().empty() && !engine::SoundSynth::Has(entry.clip->name()))
            // The game's sounds are synthesised: a clip without samples needs a registered recipe.
            engine::Log::Error(fmt::format("Clip config {}: no sound recipe is registered for clip '{}'",
                                           ClipTagName(config.tag), entry.clip->name()));
    }

    audioSources.clear();
    // A negative size would turn into a huge number in the size_t cast below, so it is raised to
    // 0.
    const int count = std::max(maxAudioSources, 0);
    audioSources.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) audioSources.emplace_back(&gameObject().AddComponent<engine::AudioSource>());
    currentAudioSourceIndex = 0;

    // Applies the stored choice to the listener and writes it back, so a stored number other than
    // 1 becomes 0.
    SetMute(engine::Preferences::GetInt(MUTE_KEY, 0) == 1);
}

void GlobalAudioManager::OnStart() {
    if (IsStray()) return;
    Play(autoplayAtStart);
}

const ClipConfig* GlobalAudioManager::FindConfig(ClipTag tag, const char* operation) const {
    auto it = clipDict.find(tag);
    if (it != clipDict.end()) return &it->second;
    engine::Log::Error(std::string("GlobalAudioManager.") + operation + ": no clip configured for " +
                       ClipTagName(tag));
    return nullptr;
}

engine::AudioSource* GlobalAudioManager::TakePlayer() {
    const int count = static_cast<int>(audioSources.size());
    if (count == 0) return nullptr;
    // At most one round: a pool where every player loops has no player to give.
    for (int tries = 0; tries < count; ++tries) {
        // Brings even a negative index into range: with 8 players, -1 stays -1, then becomes 7
        // after the addition.
        const int index = ((currentAudioSourceIndex % count) + count) % count;
        // Moves on before the check, so the next call starts after this slot: after slot 7 of 8
        // comes 0.
        currentAudioSourceIndex = (index + 1) % count;
        engine::AudioSource* player = audioSources[static_cast<size_t>(index)].Get();
        if (player && !(player->isPlaying() && player->loop)) return player;
    }
    return nullptr;
}

void GlobalAudioManager::Play(ClipTag tag) {
    if (tag == ClipTag::None) return;
    const ClipConfig* config = FindConfig(tag, "Play");
    if (!config) return;
    if (audioSources.empty()) return;  // a pool of 0 plays nothing
    engine::AudioSource* player = TakePlayer();
    if (!player) {
        engine::Log::Warning(std::string("Every audio player is busy with a looping sound; dropped ") +
                             ClipTagName(tag));
        return;
    }
    player->clip = config->clip;
    player->volume = config->volume;
    // A base of 1.0 gives 0.9 to 1.1; a base of 0.05 could reach -0.05 and is raised to 0.01.
    player->pitch = std::max(config->pitch + engine::Random::Range(-PITCH_VARIATION, PITCH_VARIATION), MIN_PITCH);
    player->loop = config->loop;
    player->ignoreListenerPause = config->ignorePause;
    player->Play();
}

void GlobalAudioManager::PlayIfPresent(ClipTag tag) {
    if (GlobalAudioManager* manager = Instance()) manager->Play(tag);
}

void GlobalAudioManager::Stop(ClipTag tag) {
    if (tag == ClipTag::None) return;
    const ClipConfig* config = FindConfig(tag, "Stop");
    if (!config) return;
    for (const auto& ref : audioSources) {
        engine::AudioSource* player = ref.Get();
        // The clip test keeps an entry without a clip from matching a player that has none either.
        if (player && player->isPlaying() && player->clip && player->clip == config->clip) {
            player->Stop();
            return;
        }
    }
}

void GlobalAudioManager::SetPause(bool state) { engine::AudioListener::SetPause(state); }

void GlobalAudioManager::SetMute(bool state) {
    engine::AudioListener::SetVolume(state ? 0.0f : 1.0f);
    engine::Preferences::SetInt(MUTE_KEY, state ? 1 : 0);
}

// Reads the live volume, not the stored key; anything below 0.01 counts as muted.
bool GlobalAudioManager::IsMute() const { return engine::AudioListener::volume() < 0.01f; }

void GlobalAudioManager::ResetAudioSettings() {
    if (!engine::AudioOutput::Reset(audioConfiguration))
        engine::Log::Warning("GlobalAudioManager: the audio device refused the captured configuration");
}

}  // namespace game
