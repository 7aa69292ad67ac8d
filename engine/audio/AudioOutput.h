// The audio output configuration: captured so that it can be restored after something else (an
// advertisement) took the device over.
#pragma once

namespace engine {

struct AudioConfiguration {
    int sampleRate = 48000;
    int speakerChannels = 2;
    int bufferSize = 1024;  // samples per mixing block

    friend bool operator==(const AudioConfiguration&, const AudioConfiguration&) = default;
};

// Facade over the current engine's AudioSystem.
class AudioOutput {
public:
    static AudioConfiguration GetConfiguration();
    // Reopens the output with `configuration`. The configuration already in force changes nothing
    // and stops no player; a different one stops every player. False when the device refused it
    // (the previous configuration stays in force).
    static bool Reset(const AudioConfiguration& configuration);
};

}  // namespace engine
