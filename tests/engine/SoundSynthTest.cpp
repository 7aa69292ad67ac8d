// The synthesiser: recipes registered by name, synthesised repeatably into clean clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"

using namespace engine;

namespace {

// Registers small sound recipes and checks the samples and clips made from them. A recipe is a
// function that adds tones and noise to a SoundTrack; Register files it under a name, by which
// Synthesize and MakeClip find it again. Registrations are static state shared between tests, so
// each test registers the recipes it needs itself. Blip overlaps a tone lasting 0.1 s with noise
// that starts halfway through it.
void Blip(SoundTrack& t) {
    t.Add(SoundTrack::Tone{0, 0.1f, 880, 440, SoundTrack::Wave::Triangle, 0.5f, 0.01f, 2.0f});
    t.Add(SoundTrack::Noise{0.05f, 0.15f, 0.3f, 4000, 800, 0.001f, 2.0f});
}

}  // namespace

TEST(SoundSynth, RegisteredRecipesAreSynthesisedByTheirExactName) {
    SoundSynth::Register("test-blip", Blip);
    EXPECT_TRUE(SoundSynth::Has("test-blip"));
    const std::vector<std::string> names = SoundSynth::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "test-blip"), names.end());

    // Near misses in case, separator and length, so neither a loose match nor a prefix match would
    // pass.
    for (const char* other : {"Test-Blip", "test_blip", "test-bli", "nothing-like-this"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(SoundSynth::Has(other));
        EXPECT_TRUE(SoundSynth::Synthesize(other).empty());
        EXPECT_EQ(SoundSynth::MakeClip(other), nullptr);
    }
    // A sample rate of 0 gives no samples, even for a known name.
    EXPECT_TRUE(SoundSynth::Synthesize("test-blip", 0).empty());

    const auto clip = SoundSynth::MakeClip("test-blip", 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "test-blip");
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    // The noise ends last, at 0.2 s.
    EXPECT_NEAR(static_cast<double>(clip->samples().size()), 22050.0 / 5.0, 2.0);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->samples().size()) / 22050.0f);
}

TEST(SoundSynth, SamplesArePeakNormalisedRepeatableAndStartAndEndAtRest) {
    SoundSynth::Register("test-blip", Blip);
    const std::vector<float> s = SoundSynth::Synthesize("test-blip", 44100);
    ASSERT_FALSE(s.empty());
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // The loudest sample is brought to 0.85, whatever volumes the recipe asks for.
    EXPECT_NEAR(peak, 0.85f, 1e-4f);
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    EXPECT_EQ(SoundSynth::Synthesize("test-blip", 44100), s) << "not repeatable";

    // The noise is seeded by the name: the same recipe under another name sounds different.
    SoundSynth::Register("test-blip-2", Blip);
    const std::vector<float> other = SoundSynth::Synthesize("test-blip-2", 44100);
    // The recipe sets the length, so only the sample values may differ.
    ASSERT_EQ(other.size(), s.size());
    EXPECT_NE(other, s);
}

TEST(SoundSynth, ARegistrationReplacesTheRecipeOfThatName) {
    SoundSynth::Register("test-replaced", [](SoundTrack& t) { t.Add(SoundTrack::Tone{0, 0.1f}); });
    EXPECT_EQ(SoundSynth::Synthesize("test-replaced", 1000).size(), 100u);
    SoundSynth::Register("test-replaced", [](SoundTrack& t) { t.Add(SoundTrack::Tone{0, 0.3f}); });
    // 0.3 s at 1000 samples per second; the length tells which recipe ran.
    EXPECT_EQ(SoundSynth::Synthesize("test-replaced", 1000).size(), 300u);
    // An empty recipe synthesises nothing.
    SoundSynth::Register("test-replaced", [](SoundTrack&) {});
    EXPECT_TRUE(SoundSynth::Synthesize("test-replaced", 1000).empty());
    EXPECT_EQ(SoundSynth::MakeClip("test-replaced"), nullptr);
}
