// Player playback position and state.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Keeps a player's position and playing flag, moved on by Advance with real seconds times pitch
// until the clip ends or wraps. Enabling registers the player with the AudioSystem; disabling
// stops it and removes it.
constexpr double kEndEpsilon = 1e-9;  // frame times summed in floating point land a hair short of the end
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource.Play on the disabled or inactive player of '" + name() + "': nothing plays");
        return;
    }
    time_ = 0.0;
    // A one-shot the listener pause would hold from its first sample is not started at all: held,
    // it would sound only after the pause, late and together with every other sound started
    // meanwhile. A loop starts held and sounds once the pause ends.
    if (!clip || (!loop && ListenerHolds())) {
        playing_ = false;
        return;
    }
    playing_ = true;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0.0;
}

void AudioSource::SetTime(float seconds) {
    const double length = clip ? clip->length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

bool AudioSource::isHeldByPause() const { return playing_ && ListenerHolds(); }

bool AudioSource::ListenerHolds() const { return !ignoreListenerPause && AudioSystem::Get().paused(); }

float AudioSource::outputVolume() const {
    return std::clamp(volume, 0.0f, 1.0f) * AudioSystem::Get().masterVolume();
}

void AudioSource::Advance(double realSeconds) {
    // Written as a negated comparison so that a NaN step is rejected too.
    if (!playing_ || !(realSeconds > 0.0) || isHeldByPause()) return;
    // The clip is a public field and may be cleared during playback.
    if (!clip) {
        Stop();
        return;
    }
    const double length = clip->length();
    time_ += realSeconds * std::max(0.0f, pitch);
    if (time_ + kEndEpsilon < length) return;
    if (loop && length > 0.0) {
        // Keeps the overshoot: position 4.5 in a 2 second clip continues at 0.5.
        time_ = std::fmod(time_, length);
        // A position just short of the end survives fmod, so it is moved to the start here.
        if (length - time_ <= kEndEpsilon) time_ = 0.0;
        return;
    }
    Stop();
}

void AudioSource::OnEnable() { AudioSystem::Get().Add(*this); }

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Get().Remove(*this);
}

}  // namespace engine
