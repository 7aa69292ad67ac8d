// The listener's global controls: master volume and the global pause of audio output.
#pragma once

namespace engine {

// State of the current engine's AudioSystem.
class AudioListener {
public:
    // 0 to 1 (clamped); multiplies every player.
    static float volume();
    static void SetVolume(float volume);
    // Holds every player that does not ignore the listener pause.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
