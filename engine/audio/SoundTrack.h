// The building blocks of a synthesised sound: tones with pitch sweeps, filtered noise and decay
// envelopes laid on one track. Sound recipes (see SoundSynth) draw on a track; the engine itself
// knows no sounds.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

class SoundTrack {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    // `seed` feeds the noise and Random01, so one seed always gives the same samples.
    SoundTrack(int sampleRate, uint32_t seed);

    struct Tone {
        float start = 0, length = 0.1f;  // seconds
        float from = 440, to = 440;      // Hz, swept exponentially
        Wave wave = Wave::Sine;
        float gain = 0.5f;
        float attack = 0.004f;                  // seconds
        float curve = 2.0f;                     // decay exponent: higher is more percussive
        float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    };
    // Voices add into the track, which grows to fit them.
    void Add(const Tone& tone);

    struct Noise {
        float start = 0, length = 0.1f;
        float gain = 0.5f;
        float cutoffFrom = 4000, cutoffTo = 4000;  // one-pole low-pass, Hz
        float attack = 0.002f;
        float curve = 2.0f;
    };
    void Add(const Noise& noise);

    // Notes one after another, `gap` seconds apart, each a tone with `shape`'s settings at its own pitch.
    void Arpeggio(float start, float gap, std::initializer_list<float> notes, Tone shape);

    // 0..1 from the track's generator: recipes scatter their voices with it.
    float Random01();

    // Peak-normalised to `peak`, with a few milliseconds of fade at both ends against clicks. The
    // track is empty afterwards.
    std::vector<float> Finish(float peak);

private:
    int Index(float seconds) const;
    void Reserve(int count);
    float White();

    int rate_;
    uint32_t noise_;
    std::vector<float> samples_;
};

}  // namespace engine
