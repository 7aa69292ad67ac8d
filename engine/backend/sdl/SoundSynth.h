// The game's sound effects, synthesised from oscillators, noise and envelopes by our own code:
// no sound files. Deterministic: a name always gives the same samples.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundSynth {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    // tap, confirm, toggle, cancel, place, hit, level-up, charge, heal, damage, freeze, lightning,
    // rock, arrow, explosion, slow, win, lose, castle-explosion.
    static const std::vector<std::string>& Names();
    // Names compare without case or separators ("LevelUp" is "level-up").
    static bool Has(std::string_view name);
    // Mono samples in −1..1; empty for an unknown name.
    static std::vector<float> Synthesize(std::string_view name, int sampleRate = DEFAULT_SAMPLE_RATE);
    // A clip carrying the synthesised samples, or nullptr for an unknown name.
    static std::shared_ptr<const AudioClip> MakeClip(std::string_view name, int sampleRate = DEFAULT_SAMPLE_RATE);
    // 16-bit mono PCM; false when the file cannot be written.
    [[nodiscard]] static bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
};

}  // namespace engine
