// The recipe registry and the WAV writer.
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace engine {

namespace {

// Turns a sound's name into samples by running the recipe registered for it, and can wrap the
// result in a clip or save samples as a WAV file. Registration and lookup share one map, so a
// recipe has to be registered before its name is asked for. Synthesize gives the recipe a fresh
// track and takes the mixed samples back from Finish, scaled to this peak; MakeClip works out
// their length and wraps them.
constexpr float PEAK = 0.85f;

std::map<std::string, SoundSynth::Recipe, std::less<>>& Registry() {
    // Built on the first call, so a registration made during static initialisation elsewhere still
    // finds a live map.
    static std::map<std::string, SoundSynth::Recipe, std::less<>> recipes;
    return recipes;
}

const SoundSynth::Recipe* FindRecipe(std::string_view name) {
    auto& recipes = Registry();
    auto it = recipes.find(name);
    return it == recipes.end() ? nullptr : &it->second;
}

}  // namespace

void SoundSynth::Register(std::string_view name, Recipe recipe) {
    Registry().insert_or_assign(std::string(name), std::move(recipe));
}

bool SoundSynth::Has(std::string_view name) { return FindRecipe(name) != nullptr; }

std::vector<std::string> SoundSynth::Names() {
    std::vector<std::string> names;
    for (const auto& [name, recipe] : Registry()) names.push_back(name);
    return names;
}

std::vector<float> SoundSynth::Synthesize(std::string_view name, int sampleRate) {
    const Recipe* recipe = FindRecipe(name);
    // An empty std::function counts as missing too, since calling it would throw.
    if (!recipe || !*recipe || sampleRate <= 0) return {};
    // Seeded by the name, so every run (and every sample rate) draws the same noise.
    uint32_t seed = 2166136261u;
    for (char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    SoundTrack track(sampleRate, seed);
    (*recipe)(track);
    return track.Finish(PEAK);
}

std::shared_ptr<const AudioClip> SoundSynth::MakeClip(std::string_view name, int sampleRate) {
    std::vector<float> samples = Synthesize(name, sampleRate);
    // Also catches a rate of 0 or below, so the division that follows has a positive divisor.
    if (samples.empty()) return nullptr;
    const float length = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    return std::make_shared<const AudioClip>(std::string(name), length, sampleRate, 1, std::move(samples));
}

bool SoundSynth::WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // Everything after the first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    // Read before fclose, which ends the stream's life. The fclose runs even after a failed write
    // and reports a failed last flush.
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace engine
