// Plays every sound of a scene by tag through a fixed pool of players, and holds the mute setting.
#pragma once

#include <map>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "foundation/MonoSingleton.h"
#include "interface/ClipConfig.h"
#include "interface/ClipTag.h"

namespace game {

// Callers reach it through Instance(), which is empty in scenes without one (the entry scene):
// check it. Content fields are read when the manager is created; a clip without samples whose
// name no sound recipe registers is reported then, as an error.
class GlobalAudioManager : public MonoSingleton<GlobalAudioManager> {
public:
    static constexpr const char* MUTE_KEY = "quill_audio_muted";

    int maxAudioSources = 8;                    // content: size of the player pool
    ClipTag autoplayAtStart = ClipTag::None;    // content: played at the first run
    std::vector<ClipConfig> clipConfigs;        // content

    int currentAudioSourceIndex = 0;            // next pool slot to try
    std::vector<engine::Ref<engine::AudioSource>> audioSources;  // on this manager's object
    engine::AudioConfiguration audioConfiguration;               // captured at creation
    std::map<ClipTag, ClipConfig> clipDict;

    void OnCreate() override;
    void OnStart() override;

    // Takes the next pool player that is not busy with a looping sound (a one-shot in progress is
    // cut off) and plays the tag's clip on it with a slightly varied pitch. When every player
    // loops, the sound is dropped with a warning. None plays nothing; an unconfigured tag is
    // logged as an error.
    void Play(ClipTag tag);
    // Play on the scene's manager; nothing in a scene without one.
    static void PlayIfPresent(ClipTag tag);
    // Stops the first playing player with the tag's clip.
    void Stop(ClipTag tag);
    // Holds or releases every player except those of ignore-pause sounds. A one-shot played while
    // held is not started (see AudioSource::Play): only ignore-pause sounds are heard in a pause.
    void SetPause(bool state);
    // Master volume 0 or 1; the choice is stored in the preferences.
    void SetMute(bool state);
    bool IsMute() const;
    // Restores the output configuration captured at creation (after an advertisement took the
    // audio device over). The configuration already in force stops nothing.
    void ResetAudioSettings();

private:
    const ClipConfig* FindConfig(ClipTag tag, const char* operation) const;
    engine::AudioSource* TakePlayer();
};

}  // namespace game
