// Synthesised sounds written as WAV files read back through SDL as the same samples.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/audio/SoundSynth.h"
#include "tests/common/TempDirectory.h"

using namespace engine;

// Synthesises a short sound of noise and tone, writes it to disk and lets SDL parse the file, so
// that header and samples are both judged by SDL's own reader.
TEST(SoundSynth, WavFilesLoadBackAsTheSameSamples) {
    SoundSynth::Register("test-hit", [](SoundTrack& t) {
        t.Add(SoundTrack::Noise{0, 0.1f, 0.8f, 5000, 900, 0.0008f, 3.0f});
        t.Add(SoundTrack::Tone{0, 0.09f, 190, 70, SoundTrack::Wave::Sine, 0.7f, 0.001f, 2.5f});
    });
    gk::test::TempDirectory dir;
    const std::vector<float> samples = SoundSynth::Synthesize("test-hit", 22050);
    ASSERT_FALSE(samples.empty());
    ASSERT_TRUE(SoundSynth::WriteWav(dir.File("hit.wav"), samples, 22050));
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(dir.File("hit.wav").c_str(), &wav, &data, &bytes), nullptr) << SDL_GetError();
    EXPECT_EQ(wav.freq, 22050);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    // Two bytes per sample. The loop below is bounded by samples.size(), so a shorter buffer has
    // to end the test here.
    ASSERT_EQ(bytes, samples.size() * 2);
    const auto* pcm = reinterpret_cast<const int16_t*>(data);
    // Looks at one sample in 97. The tolerance of 1/16000 is about two 16-bit steps of 1/32767,
    // which leaves room for rounding.
    for (size_t i = 0; i < samples.size(); i += 97) EXPECT_NEAR(pcm[i] / 32767.0f, samples[i], 1.0f / 16000.0f);
    SDL_FreeWAV(data);
}
