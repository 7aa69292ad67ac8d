// A sound player on an object: clip, volume, pitch, loop, and its playback position.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// The playback position advances with real time (not game time) times the pitch, once per frame
// by the AudioSystem, before the updates; so a one-shot ends after length ÷ pitch seconds of real
// time. While AudioListener::pause() is set, a player that does not ignore the listener pause
// holds its position (it still counts as playing) and goes on when the pause ends; a one-shot
// started on such a player during the pause is not started at all (never queued for later).
// Disabling the player stops it.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0 to 1
    float pitch = 1.0f;   // playback rate (resampling): 2 plays twice as fast and an octave up; ≤ 0 holds
    bool loop = false;
    bool ignoreListenerPause = false;

    // Starts the clip from its beginning (again, if it is already playing). Without a clip, on a
    // disabled or inactive player (logged), or for a one-shot the listener pause would hold,
    // nothing plays and the player stops.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    // Playing but held by the listener pause.
    bool isHeldByPause() const;
    // What the mixer plays at: volume × master volume, 0 to 1.
    float outputVolume() const;
    // Counts calls of Play that started the clip, so a mixer sees a restart of the same clip.
    uint32_t playCount() const { return playCount_; }

    // Advances the position by `realSeconds` (what the AudioSystem does every frame).
    void Advance(double realSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether the listener pause holds this player now, playing or not.
    bool ListenerHolds() const;

    bool playing_ = false;
    double time_ = 0.0;
    uint32_t playCount_ = 0;
};

}  // namespace engine
