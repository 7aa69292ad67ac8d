// Audio players: timing on real time and pitch, the listener's pause and volume, and the output
// configuration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Sums of 1/64 carry no rounding error, so 64 frames make exactly 1.0 second and the tests can
// compare times with EXPECT_DOUBLE_EQ. A step of 1/60 would drift.
constexpr double kFrame = 1.0 / 64.0;  // exact in binary

// Each test creates its Harness before calling this. The clip may be null, which gives a player
// with nothing to sound, and looping, volume and pause handling stay at their defaults for the
// test to change.
AudioSource& MakePlayer(std::shared_ptr<const AudioClip> clip, float pitch = 1.0f) {
    AudioSource& p = CreateGameObject("Player").AddComponent<AudioSource>();
    p.clip = std::move(clip);
    p.pitch = pitch;
    return p;
}

// Real seconds until the player stops, in whole frames (-1 if it does not within `limit`).
double SecondsUntilStopped(Harness& h, const AudioSource& p, double limit = 10) {
    double t = 0;
    // The state is checked before each step, so a player that is already stopped yields 0 and one
    // that stops during a frame is counted to the end of that frame.
    while (p.isPlaying() && t < limit) {
        h.Step(1, kFrame);
        t += kFrame;
    }
    // Asking the player again, instead of comparing t with the limit, keeps a player that stops
    // exactly on the last allowed frame from being reported as a timeout.
    return p.isPlaying() ? -1 : t;
}

}  // namespace

TEST(AudioSource, OneShotEndsAfterLengthOverPitchOfRealTime) {
    struct Case {
        float length, pitch, timeScale;
        double expected;
    };
    // The expected time is length divided by pitch: 0.75 / 1.5 gives 0.5 s, or 32 frames, and 2 /
    // 0.5 gives 4 s. The last case stops game time altogether and must still end after one real
    // second.
    for (const Case c : {Case{1, 1, 1, 1}, Case{1, 2, 1, 0.5}, Case{2, 0.5f, 1, 4}, Case{0.75f, 1.5f, 1, 0.5},
                         Case{1, 1, 0, 1}}) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " pitch " + std::to_string(c.pitch) + " scale " +
                     std::to_string(c.timeScale));
        Harness h;
        h.SetTimeScale(c.timeScale);  // game time plays no part
        AudioSource& p = MakePlayer(std::make_shared<AudioClip>("blip", c.length), c.pitch);
        p.Play();
        EXPECT_TRUE(p.isPlaying());
        EXPECT_DOUBLE_EQ(SecondsUntilStopped(h, p), c.expected);
        // A one-shot that has run out goes back to position 0 and does not rest at the clip's
        // length.
        EXPECT_FLOAT_EQ(p.time(), 0.0f);
    }
}

TEST(AudioSource, LoopsUntilStoppedAndRestartsOnPlay) {
    Harness h;
    AudioSource& p = MakePlayer(std::make_shared<AudioClip>("music", 1.0f));
    p.loop = true;
    p.Play();
    // With a clip of one second, 2.5 s is two full rounds and a half, so the position wraps to
    // 0.5.
    h.StepSeconds(2.5, kFrame);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_FLOAT_EQ(p.time(), 0.5f);
    const uint32_t plays = p.playCount();
    // Playing a player that already sounds starts it over from 0 and counts as one more play. The
    // count is compared with its earlier value, so the test does not depend on where counting
    // begins.
    p.Play();
    EXPECT_FLOAT_EQ(p.time(), 0.0f);
    EXPECT_EQ(p.playCount(), plays + 1);
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    // The extra frames show that a stopped player no longer advances, even with loop still set.
    h.Step(4, kFrame);
    EXPECT_FLOAT_EQ(p.time(), 0.0f);
}

TEST(AudioSource, ListenerPauseHoldsOnlyPlayersThatDoNotIgnoreIt) {
    Harness h;
    auto clip = std::make_shared<AudioClip>("long", 10.0f);
    AudioSource& held = MakePlayer(clip);
    AudioSource& ignoring = MakePlayer(clip);
    ignoring.ignoreListenerPause = true;
    held.Play();
    ignoring.Play();
    h.StepSeconds(1, kFrame);

    // Both players stand at 1 s here. During the two paused seconds the held one stays at 1 while
    // the other reaches 3; after one more second they read 2 and 4, so the held player resumes
    // where it was and does not catch up.
    AudioListener::SetPause(true);
    h.StepSeconds(2, kFrame);
    EXPECT_FLOAT_EQ(held.time(), 1.0f);
    EXPECT_FLOAT_EQ(ignoring.time(), 3.0f);
    EXPECT_TRUE(held.isPlaying()) << "a held player still counts as playing";
    EXPECT_TRUE(held.isHeldByPause());
    EXPECT_FALSE(ignoring.isHeldByPause());

    AudioListener::SetPause(false);
    h.StepSeconds(1, kFrame);
    EXPECT_FLOAT_EQ(held.time(), 2.0f);
    EXPECT_FLOAT_EQ(ignoring.time(), 4.0f);
}

TEST(AudioSource, APlayDuringTheListenerPauseStartsOnlyWhatTheListenerWouldNotHold) {
    struct Case {
        const char* name;
        bool loop, ignoresPause;
        bool playing;        // right after Play, still paused
        double timeAfter;    // one second after the pause ends
    };
    const Case cases[] = {
        {"one-shot", false, false, false, 0.0},  // dropped: never sounds late
        {"ignoring one-shot", false, true, true, 1.5 + 1.0},
        {"loop", true, false, true, 1.0},  // held from the start, then plays
        {"ignoring loop", true, true, true, 1.5 + 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        AudioSource& p = MakePlayer(std::make_shared<AudioClip>("long", 10.0f));
        p.loop = c.loop;
        p.ignoreListenerPause = c.ignoresPause;
        AudioListener::SetPause(true);
        // The count rises only when Play is accepted, which tells a dropped one-shot from a loop
        // that is accepted but held at 0.
        const uint32_t plays = p.playCount();
        p.Play();
        EXPECT_EQ(p.isPlaying(), c.playing);
        EXPECT_EQ(p.playCount(), plays + (c.playing ? 1u : 0u));
        h.StepSeconds(1.5, kFrame);
        AudioListener::SetPause(false);
        h.StepSeconds(1, kFrame);
        // The same expectation as during the pause: ending it must not bring a dropped one-shot
        // back.
        EXPECT_EQ(p.isPlaying(), c.playing);
        EXPECT_DOUBLE_EQ(p.time(), c.timeAfter);
    }
}

TEST(AudioSource, MasterVolumeScalesEveryPlayer) {
    Harness h;
    AudioSource& p = MakePlayer(std::make_shared<AudioClip>("blip", 1.0f));
    struct Case {
        float volume, master, expectedMaster, expectedOutput;
    };
    // The master volume is clamped to 0..1, so 1.5 reads back as 1 and -1 as 0. The output is the
    // product of both volumes, such as 0.8 * 0.5 = 0.4, and is available without the player ever
    // being started.
    for (const Case c : {Case{0.5f, 1, 1, 0.5f}, Case{0.5f, 0, 0, 0}, Case{0.8f, 0.5f, 0.5f, 0.4f},
                         Case{1, 1.5f, 1, 1}, Case{1, -1, 0, 0}}) {
        p.volume = c.volume;
        AudioListener::SetVolume(c.master);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expectedMaster);
        EXPECT_FLOAT_EQ(p.outputVolume(), c.expectedOutput);
    }
}

TEST(AudioSource, DisabledPlayersStopAndDoNotStart) {
    Harness h;
    AudioSource& p = MakePlayer(std::make_shared<AudioClip>("blip", 1.0f));
    p.Play();
    // Disabling stops the sound at once. The later Play on the disabled player has no effect
    // except the warning checked below.
    p.SetEnabled(false);
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(h.HasLog(LogType::Warning, "AudioSource.Play"));
    AudioSource& silent = MakePlayer(nullptr);
    silent.Play();
    EXPECT_FALSE(silent.isPlaying()) << "no clip, no sound";
}

TEST(AudioOutput, ResetToTheSameConfigurationKeepsPlayersAndADifferentOneStopsThem) {
    Harness h;
    AudioSource& music = MakePlayer(std::make_shared<AudioClip>("music", 60.0f));
    music.loop = true;
    music.Play();
    h.StepSeconds(1, kFrame);
    const AudioConfiguration captured = AudioOutput::GetConfiguration();

    // Resetting to the configuration already in force reports success and leaves the players
    // alone, down to their position.
    EXPECT_TRUE(AudioOutput::Reset(captured));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.time(), 1.0f);

    // Something else took the device over and changed its configuration; restoring ours restarts
    // the output.
    AudioConfiguration taken = captured;
    // The rate has to differ from the captured one, or the second Reset would find nothing to
    // change and the music would go on. The device change alone does not stop it; the Reset does.
    taken.sampleRate = 44100;
    AudioSystem::Get().SetDeviceConfiguration(taken);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(AudioOutput::Reset(captured));
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(AudioOutput::GetConfiguration(), captured);
}

namespace {
// Records what a mixing device would be told.
class RecordingDevice : public AudioDevice {
public:
    RecordingDevice(bool acceptOthers, std::vector<std::string>& log) : acceptOthers_(acceptOthers), log_(log) {}
    const char* name() const override { return "recording"; }
    // The attempt is logged before the decision, so refused configurations show up in the log too.
    bool Open(const AudioConfiguration& c) override {
        log_.push_back("open " + std::to_string(c.sampleRate));
        return acceptOthers_ || c.sampleRate == 48000;
    }
    // One entry per call, with a suffix for each state: two players, paused, at master 0.5 give
    // "sync 2 paused quiet".
    void Sync(const std::vector<AudioSource*>& players, float master, bool paused) override {
        log_.push_back("sync " + std::to_string(players.size()) + (paused ? " paused" : "") +
                       (master < 1 ? " quiet" : ""));
    }

private:
    bool acceptOthers_;
    std::vector<std::string>& log_;
};
}  // namespace

TEST(AudioOutput, TheDeviceMirrorsPlayersAndMayRefuseAConfiguration) {
    Harness h;
    std::vector<std::string> log;
    // Installing the device opens it with the current configuration, which is the first "open
    // 48000" in the log.
    AudioSystem::Get().SetDevice(std::make_unique<RecordingDevice>(false, log));
    MakePlayer(std::make_shared<AudioClip>("a", 1.0f));
    MakePlayer(std::make_shared<AudioClip>("b", 1.0f));
    h.Step(1, kFrame);
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.5f);
    h.Step(1, kFrame);
    AudioConfiguration other;
    other.sampleRate = 22050;
    // The refusal costs two opens: 22050 is tried and turned down, then 48000 is opened again so
    // that output continues. No frame follows, so the log ends without another sync.
    EXPECT_FALSE(AudioOutput::Reset(other));
    EXPECT_EQ(AudioOutput::GetConfiguration().sampleRate, 48000) << "a refused configuration changes nothing";
    EXPECT_EQ(log, (std::vector<std::string>{"open 48000", "sync 2", "sync 2 paused quiet", "open 22050",
                                             "open 48000"}));
}
