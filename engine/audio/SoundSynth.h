// The sound synthesiser: named recipes that draw on a SoundTrack, registered by whoever owns the
// sounds (the game's content at start-up), synthesised on demand. No sound files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundTrack.h"

namespace engine {

// Main thread only. The registry lives for the whole run, like the texture registry.
class SoundSynth {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    using Recipe = std::function<void(SoundTrack&)>;

    // Registers `recipe` under `name` (names compare exactly), replacing an earlier one of that
    // name. A mixer that already synthesised the old recipe keeps its samples.
    static void Register(std::string_view name, Recipe recipe);
    static bool Has(std::string_view name);
    // Every registered name, in name order.
    static std::vector<std::string> Names();
    // Mono samples in −1..1, deterministic (the noise is seeded by the name); empty for an
    // unregistered name or a sample rate ≤ 0.
    static std::vector<float> Synthesize(std::string_view name, int sampleRate = DEFAULT_SAMPLE_RATE);
    // A clip carrying the synthesised samples, or nullptr for an unregistered name.
    static std::shared_ptr<const AudioClip> MakeClip(std::string_view name, int sampleRate = DEFAULT_SAMPLE_RATE);
    // 16-bit mono PCM; false when the file cannot be written.
    [[nodiscard]] static bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);
};

}  // namespace engine
