// The synthesised sound effects: every one is a usable, distinct, repeatable sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/SoundSynth.h"
#include "tests/common/TempDirectory.h"

using namespace engine;

// Checks the synthesiser from three sides: the samples of every listed effect, the lookup of
// effects by name, and a WAV file written and then read back through SDL. The sound checks need no
// audio device, since they work on sample arrays.
TEST(SoundSynth, EveryEffectIsAShortCleanAudibleSound) {
    // The count is exact, so adding or removing an effect means updating it.
    ASSERT_EQ(SoundSynth::Names().size(), 19u);
    std::set<size_t> lengths;
    for (const std::string& name : SoundSynth::Names()) {
        SCOPED_TRACE(name);
        const std::vector<float> s = SoundSynth::Synthesize(name, 44100);
        const double seconds = static_cast<double>(s.size()) / 44100.0;
        // At 44100 samples a second the limits are 1323 and 110250 samples.
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.5);
        float peak = 0, energy = 0;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
            // Squares are summed for the root mean square below, which catches a sound with one
            // loud peak and near silence elsewhere.
            energy += v * v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        EXPECT_GT(std::sqrt(energy / static_cast<float>(s.size())), 0.02f) << "too quiet";
        // Starts and ends at rest, so it does not click.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        // Exact equality of floats: any noise in an effect has to come out the same on each call.
        EXPECT_EQ(SoundSynth::Synthesize(name, 44100), s) << "not repeatable";
        lengths.insert(s.size());
    }
    // Length stands in for difference; at least 13 distinct lengths are needed among the 19
    // effects.
    EXPECT_GT(lengths.size(), 12u) << "effects should differ";
}

TEST(SoundSynth, NamesIgnoreCaseAndSeparators) {
    for (const char* name : {"level-up", "LevelUp", "level_up", "Level Up"}) EXPECT_TRUE(SoundSynth::Has(name)) << name;
    // Part of a name is not a match. Unknown names give an empty array or a null clip, not a
    // substitute sound.
    EXPECT_FALSE(SoundSynth::Has("level"));
    EXPECT_TRUE(SoundSynth::Synthesize("nothing-like-this").empty());
    EXPECT_EQ(SoundSynth::MakeClip("nothing-like-this"), nullptr);
    const auto clip = SoundSynth::MakeClip("Castle Explosion", 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), static_cast<float>(clip->samples().size()) / 22050.0f, 1e-5f);
}

TEST(SoundSynth, WavFilesLoadBackAsTheSameSamples) {
    gk::test::TempDirectory dir;
    const std::vector<float> samples = SoundSynth::Synthesize("hit", 22050);
    ASSERT_TRUE(SoundSynth::WriteWav(dir.File("hit.wav"), samples, 22050));
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(dir.File("hit.wav").c_str(), &wav, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(wav.freq, 22050);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    // One channel of 16-bit samples takes two bytes each. The check is fatal because the loop
    // below indexes the data by the sample count.
    ASSERT_EQ(bytes, samples.size() * 2);
    const auto* pcm = reinterpret_cast<const int16_t*>(data);
    // Every 97th sample is compared. The tolerance is about two 16-bit steps, which leaves room
    // for rounding.
    for (size_t i = 0; i < samples.size(); i += 97) EXPECT_NEAR(pcm[i] / 32767.0f, samples[i], 1.0f / 16000.0f);
    // SDL allocated this buffer, so SDL has to free it.
    SDL_FreeWAV(data);
}
