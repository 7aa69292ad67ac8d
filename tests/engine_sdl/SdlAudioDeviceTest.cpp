// The SDL_mixer device mirroring the engine's players (run with SDL_AUDIODRIVER=dummy).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <SDL_mixer.h>

#include "engine/GameObject.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/audio/SoundSynth.h"

using namespace engine;

namespace {

// Test sounds of about a second, long enough to outlast the few frames a test steps.
void RegisterTestSounds() {
    // Two names with the same recipe let one test play two different clips side by side.
    for (const char* name : {"test-long", "test-other"})
        SoundSynth::Register(name, [](SoundTrack& t) {
            t.Add(SoundTrack::Tone{0, 1.0f, 300, 200, SoundTrack::Wave::Triangle, 0.5f, 0.01f, 1.0f});
        });
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any test body, since the tests make their clips by these names.
        RegisterTestSounds();
        auto d = std::make_unique<SdlAudioDevice>();
        // Ownership moves to the audio system on the next line, so the raw pointer is taken first.
        // It stays usable while the harness keeps that device.
        device = d.get();
        harness.engine().GetSystem<AudioSystem>().SetDevice(std::move(d));
        // Without an open device no channel can be observed, so the test is skipped rather than
        // failed.
        if (!device->isOpen()) GTEST_SKIP() << "no audio driver: " << SDL_GetError();
    }
    // Only creates the player. A channel is expected after Play and a following step.
    AudioSource& Player(std::shared_ptr<const AudioClip> clip) {
        AudioSource& p = CreateGameObject("Player").AddComponent<AudioSource>();
        p.clip = std::move(clip);
        return p;
    }

    Harness harness;
    SdlAudioDevice* device = nullptr;
};

}  // namespace

TEST_F(SdlAudio, PlayersHoldAChannelWhileTheyPlay) {
    AudioSource& p = Player(SoundSynth::MakeClip("test-long"));
    p.volume = 0.5f;
    AudioListener::SetVolume(0.5f);
    EXPECT_EQ(device->ChannelOf(p), -1);

    p.Play();
    // The tests step after each change to a player or the listener, so that the device can carry
    // it over to the mixer before the mixer is asked.
    harness.Step(1);
    const int channel = device->ChannelOf(p);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // Player and listener volume multiply: 0.5 × 0.5 is a quarter of the maximum. Passing -1 reads
    // the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);

    // The listener pause holds the channel; a player that ignores it keeps going.
    AudioSource& music = Player(SoundSynth::MakeClip("test-other"));
    music.ignoreListenerPause = true;
    music.Play();
    AudioListener::SetPause(true);
    harness.Step(1);
    EXPECT_TRUE(Mix_Paused(channel));
    EXPECT_FALSE(Mix_Paused(device->ChannelOf(music)));
    AudioListener::SetPause(false);
    harness.Step(1);
    EXPECT_FALSE(Mix_Paused(channel));

    p.Stop();
    harness.Step(1);
    // The player no longer maps to a channel, so the number saved earlier is needed to ask the
    // mixer itself whether the sound has stopped.
    EXPECT_EQ(device->ChannelOf(p), -1);
    EXPECT_FALSE(Mix_Playing(channel));
}

TEST_F(SdlAudio, PitchResamplesTheClip) {
    struct Case {
        float pitch;
        double lengthRatio;  // of the mixed sound against pitch 1
    };
    const auto clip = SoundSynth::MakeClip("test-long");
    AudioSource& reference = Player(clip);
    reference.Play();
    harness.Step(1);
    // The chunk's byte length stands for its duration, since all chunks share the mixer's output
    // format. It is read before Stop, while the player still holds its channel.
    const Uint32 base = Mix_GetChunk(device->ChannelOf(reference))->alen;
    reference.Stop();
    // Pitch 2 halves the length and 0.5 doubles it, while 1.1 gives about 0.909, a ratio that does
    // not divide evenly.
    for (const Case c : {Case{2.0f, 0.5}, Case{0.5f, 2.0}, Case{1.1f, 1.0 / 1.1}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        AudioSource& p = Player(clip);
        p.pitch = c.pitch;
        p.Play();
        harness.Step(1);
        const int channel = device->ChannelOf(p);
        ASSERT_GE(channel, 0);
        // The tolerance leaves room for rounding to whole samples.
        EXPECT_NEAR(static_cast<double>(Mix_GetChunk(channel)->alen) / base, c.lengthRatio, 0.01);
        p.Stop();
        harness.Step(1);
    }
}

TEST_F(SdlAudio, ClipsWithoutSoundLogOnceAndPlayNothing) {
    AudioSource& p = Player(std::make_shared<AudioClip>("no-such-sound", 0.5f));
    // Each round plays the clip again and steps two frames, so a message per play or per frame
    // would push the count below above 1.
    for (int i = 0; i < 3; ++i) {
        p.Play();
        harness.Step(2);
        EXPECT_EQ(device->ChannelOf(p), -1);
    }
    EXPECT_EQ(harness.CountLogs("no-such-sound"), 1u);

    // A clip named after a registered recipe needs no samples of its own.
    AudioSource& named = Player(std::make_shared<AudioClip>("test-long", 1.0f));
    named.Play();
    harness.Step(1);
    EXPECT_GE(device->ChannelOf(named), 0);
}
