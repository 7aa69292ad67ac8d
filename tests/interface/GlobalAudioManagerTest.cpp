// The audio manager: choice of pool player, loops never cut, failures, pitch variation, pause,
// sounds started during the pause, clips without a recipe, mute persistence and output reset.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/backend/headless/Harness.h"
#include "interface/GlobalAudioManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// The tests' clips are named "test_" + the tag, each with a registered (silent) recipe.
ClipConfig Config(ClipTag tag, float length, bool loop = false, bool ignorePause = false, float pitch = 1.0f) {
    // The recipe adds no sound, but registering it keeps the manager from logging a "no sound
    // recipe" error for these clips. Tests that reuse a tag register the same name again.
    engine::SoundSynth::Register(std::string("test_") + ClipTagName(tag), [](engine::SoundTrack&) {});
    ClipConfig c;
    c.Name = ClipTagName(tag);
    c.tag = tag;
    c.clipName = std::string("test_") + ClipTagName(tag);
    c.clipLength = length;
    c.loop = loop;
    c.ignorePause = ignorePause;
    c.pitch = pitch;
    return c;
}

// A player that has not been given a clip yields an empty string, so a comparison with an expected
// name fails cleanly instead of dereferencing null.
std::string ClipOf(const engine::AudioSource& player) { return player.clip ? player.clip->name() : ""; }

// Members are built in declaration order and destroyed in reverse, so the data directory is in
// place before the harness starts and outlives it. Keep `dir` above `h`.
struct AudioTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    Harness h;
    // Not owned: the scene holds the component, so the pointer is good only until the harness
    // builds another scene.
    GlobalAudioManager* audio = nullptr;

    // The settings are assigned after AddComponent returns but still inside the scene callback, so
    // the manager has to create its pool and load its clips later than AddComponent. The configs
    // are moved out, so the callback can use them only once.
    void Build(int pool, std::vector<ClipConfig> configs, ClipTag autoplay = ClipTag::None) {
        h.BuildScene([&](Scene& s) {
            audio = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
            audio->maxAudioSources = pool;
            audio->clipConfigs = std::move(configs);
            audio->autoplayAtStart = autoplay;
        });
    }
    // `at` throws when the pool is smaller than the test expects, rather than reading past its
    // end.
    engine::AudioSource& Player(size_t i) const { return *audio->audioSources.at(i).Get(); }
};

// Four long one-shots and a looping ambience.
std::vector<ClipConfig> LoopAndOneShots() {
    // The one-shots last 5 seconds, far longer than the single step the test takes, so none frees
    // its player by ending.
    return {Config(ClipTag::Freeze, 1, true), Config(ClipTag::UI_Tap, 5), Config(ClipTag::UI_Confirm, 5),
            Config(ClipTag::UI_Toggle, 5), Config(ClipTag::UI_Cancel, 5), Config(ClipTag::Hero_Place, 5)};
}

}  // namespace

TEST_F(AudioTest, OneShotsCycleAroundALoopAndCutTheOldest) {
    Build(4, LoopAndOneShots(), ClipTag::Freeze);
    h.Step();  // the first run plays the autoplay sound
    ASSERT_TRUE(Player(0).isPlaying());
    // The loop would show the same clip name even if it had been restarted, so the play count is
    // kept to prove that it was left alone.
    const uint32_t loopStarts = Player(0).playCount();
    for (ClipTag tag :
         {ClipTag::UI_Tap, ClipTag::UI_Confirm, ClipTag::UI_Toggle, ClipTag::UI_Cancel, ClipTag::Hero_Place})
        audio->Play(tag);
    // Three free players: the fourth and fifth one-shots replace the first and second.
    EXPECT_EQ(ClipOf(Player(0)), "test_Freeze");
    EXPECT_EQ(Player(0).playCount(), loopStarts);
    // Tap, Confirm and Toggle take players 1, 2 and 3. Cancel then passes over the loop in player
    // 0 and replaces Tap in player 1, and Hero_Place replaces Confirm in player 2, which leaves
    // Toggle in place.
    EXPECT_EQ(ClipOf(Player(1)), "test_UI_Cancel");
    EXPECT_EQ(ClipOf(Player(2)), "test_Hero_Place");
    EXPECT_EQ(ClipOf(Player(3)), "test_UI_Toggle");
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Player(i).isPlaying()) << i;
}

TEST_F(AudioTest, PoolOfOnlyLoopsDropsTheSoundInsteadOfHanging) {
    Build(2, {Config(ClipTag::Freeze, 1, true), Config(ClipTag::Lightning, 1, true), Config(ClipTag::UI_Tap, 1)});
    audio->Play(ClipTag::Freeze);
    audio->Play(ClipTag::Lightning);
    audio->Play(ClipTag::UI_Tap);
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "busy with a looping sound; dropped UI_Tap"));
    EXPECT_EQ(ClipOf(Player(0)), "test_Freeze");
    EXPECT_EQ(ClipOf(Player(1)), "test_Lightning");

    // Stopping one loop frees its player, and the next one-shot must find it there while the other
    // loop plays on.
    audio->Stop(ClipTag::Freeze);
    EXPECT_FALSE(Player(0).isPlaying());
    audio->Play(ClipTag::UI_Tap);
    EXPECT_EQ(ClipOf(Player(0)), "test_UI_Tap");
    EXPECT_TRUE(Player(1).isPlaying());
}

TEST_F(AudioTest, EmptyPoolPlaysNothing) {
    // A negative pool size has to behave exactly like zero.
    for (int pool : {0, -3}) {
        SCOPED_TRACE(pool);
        Harness local;
        GlobalAudioManager* m = nullptr;
        local.BuildScene([&](Scene& s) {
            m = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>();
            m->maxAudioSources = pool;
            m->clipConfigs = {Config(ClipTag::UI_Tap, 1)};
        });
        m->Play(ClipTag::UI_Tap);
        m->Stop(ClipTag::UI_Tap);
        local.Step();
        EXPECT_TRUE(m->audioSources.empty());
        // The player list is global, so this holds only because the fixture's own harness has
        // built no scene in this test.
        EXPECT_TRUE(engine::AudioSystem::Get().players().empty());
    }
}

TEST_F(AudioTest, UnknownTagsAndNoneConfigsAreRefused) {
    Build(2, {Config(ClipTag::None, 1), Config(ClipTag::UI_Tap, 1)});
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "None can't be used as a source tag!"));
    EXPECT_EQ(audio->clipDict.count(ClipTag::None), 0u);

    // Drops the error logged for the None config, so the check below judges only Play and Stop
    // with None, which must be silent. A real tag without a config is logged as an error instead.
    h.ClearLogs();
    audio->Play(ClipTag::None);
    audio->Stop(ClipTag::None);
    EXPECT_TRUE(h.logs().empty());

    audio->Play(ClipTag::Lightning);
    audio->Stop(ClipTag::MeteorExplosion);
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Play: no clip configured for Lightning"));
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Stop: no clip configured for MeteorExplosion"));
    EXPECT_FALSE(Player(0).isPlaying());
    EXPECT_FALSE(Player(1).isPlaying());
}

TEST_F(AudioTest, LaterConfigOfATagReplacesTheEarlier) {
    ClipConfig replacement = Config(ClipTag::UI_Tap, 2);
    // No recipe is registered here under this name, so the test looks only at which clip was
    // chosen and not at the log.
    replacement.clipName = "replacement";
    Build(1, {Config(ClipTag::UI_Tap, 1), replacement});
    audio->Play(ClipTag::UI_Tap);
    EXPECT_EQ(ClipOf(Player(0)), "replacement");
}

TEST_F(AudioTest, PitchVariesWithinATenthAndNeverReachesZero) {
    // With a pool of two, the two UI_Tap plays land in different players, so their pitches can be
    // compared side by side.
    Build(2, {Config(ClipTag::UI_Tap, 1, false, false, 1.0f), Config(ClipTag::Enemy_Hit, 1, false, false, 0.02f)});
    audio->Play(ClipTag::UI_Tap);
    audio->Play(ClipTag::UI_Tap);
    EXPECT_NE(Player(0).pitch, Player(1).pitch);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(Player(i).pitch, 0.9f);
        EXPECT_LE(Player(i).pitch, 1.1f);
    }
    float lowest = 1;
    // The variation is an offset of up to 0.1, not a share of the pitch: 0.02 could fall to -0.08,
    // and the floor of 0.01 stops it. One play may draw an upward offset, hence the many repeats.
    for (int i = 0; i < 50; ++i) {
        audio->Play(ClipTag::Enemy_Hit);
        // In the first round one player still has its UI_Tap pitch, which is at least 0.9 and so
        // cannot be mistaken for the floor.
        lowest = std::min({lowest, Player(0).pitch, Player(1).pitch});
    }
    EXPECT_FLOAT_EQ(lowest, 0.01f);
}

TEST_F(AudioTest, PauseHoldsAllButIgnorePauseSounds) {
    Build(2, {Config(ClipTag::UI_Tap, 2), Config(ClipTag::PlayerWin, 2, false, true)});
    audio->Play(ClipTag::UI_Tap);
    audio->Play(ClipTag::PlayerWin);
    audio->SetPause(true);
    EXPECT_TRUE(engine::AudioListener::pause());
    h.StepSeconds(0.5);
    EXPECT_TRUE(Player(0).isHeldByPause());
    // No step ran between Play and the pause, so a held sound must still be at its very start.
    EXPECT_FLOAT_EQ(Player(0).time(), 0.0f);
    // Playback time advances with pitch: half a second at the lowest pitch, 0.9, gives 0.45, so
    // 0.4 leaves room for the variation.
    EXPECT_GT(Player(1).time(), 0.4f);
    audio->SetPause(false);
    h.StepSeconds(0.5);
    EXPECT_GT(Player(0).time(), 0.4f);
}

TEST_F(AudioTest, OneShotsStartedDuringThePauseAreNotKeptForLater) {
    Build(4, {Config(ClipTag::Enemy_Hit, 2), Config(ClipTag::PlayerLose, 2, false, true),
              Config(ClipTag::Freeze, 2, true)});
    audio->SetPause(true);
    audio->Play(ClipTag::Enemy_Hit);
    audio->Play(ClipTag::PlayerLose);
    audio->Play(ClipTag::Freeze);
    // The dropped sound still uses up its turn in the cycle, which is why the next two sounds are
    // expected in players 1 and 2.
    EXPECT_FALSE(Player(0).isPlaying()) << "a battle one-shot during the pause is dropped";
    EXPECT_TRUE(Player(1).isPlaying());
    EXPECT_TRUE(Player(2).isPlaying()) << "a loop waits, held, for the pause to end";
    EXPECT_TRUE(Player(2).isHeldByPause());
    h.StepSeconds(1);
    EXPECT_GT(Player(1).time(), 0.9f);
    EXPECT_FLOAT_EQ(Player(2).time(), 0.0f);

    audio->SetPause(false);
    h.StepSeconds(0.5);
    // Ending the pause must not bring the dropped one-shot back, whereas the held loop starts to
    // advance.
    EXPECT_FALSE(Player(0).isPlaying());
    EXPECT_GT(Player(2).time(), 0.4f);
    // Once the pause is over the same sound plays again.
    audio->Play(ClipTag::Enemy_Hit);
    // Player 3 is next in turn, although player 0 has been idle all along.
    EXPECT_EQ(ClipOf(Player(3)), "test_Enemy_Hit");
    EXPECT_TRUE(Player(3).isPlaying());
}

TEST_F(AudioTest, AClipWithoutSamplesOrARegisteredRecipeIsAnErrorWhenLoaded) {
    ClipConfig unknown;
    unknown.tag = ClipTag::Lightning;
    unknown.clipName = "test_no_recipe_for_this";
    unknown.clipLength = 1;
    ClipConfig withSamples;
    withSamples.tag = ClipTag::RockThrow;
    // Half a second at 100 samples per second on one channel makes the 50 samples supplied. A
    // config that brings its own clip needs no recipe.
    withSamples.clip = std::make_shared<engine::AudioClip>("test_own_samples", 0.5f, 100, 1, std::vector<float>(50));
    Build(2, {unknown, withSamples, Config(ClipTag::UI_Tap, 1)});
    EXPECT_TRUE(h.HasLog(engine::LogType::Error,
                         "Clip config Lightning: no sound recipe is registered for clip 'test_no_recipe_for_this'"));
    // Exactly one message: neither the clip with samples nor the registered one may be reported.
    // Nothing is played, so the error must come from loading.
    EXPECT_EQ(h.CountLogs("no sound recipe"), 1u);
}

TEST_F(AudioTest, OneShotsEndAfterTheirClipLength) {
    Build(1, {Config(ClipTag::UI_Tap, 0.3f)});
    audio->Play(ClipTag::UI_Tap);
    // The pitch is drawn by Play, so it has to be read afterwards. A 0.3 second clip lasts about
    // 0.27 seconds at pitch 1.1 and 0.33 at 0.9.
    const double expected = 0.3 / Player(0).pitch;
    // Checks 0.05 seconds before the expected end and then 0.05 after it. The 0.01 second steps
    // keep frame rounding well inside that margin.
    h.StepSeconds(expected - 0.05, 0.01);
    EXPECT_TRUE(Player(0).isPlaying());
    h.StepSeconds(0.1, 0.01);
    EXPECT_FALSE(Player(0).isPlaying());
}

TEST_F(AudioTest, MuteIsStoredAndRestoredAtCreation) {
    struct Case {
        std::optional<int> stored;
        bool muted;
    };
    // Only a stored 1 means muted. Another value such as 7 counts as not muted and is rewritten as
    // 0.
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{7, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // The manager of the previous round wrote this key, so it is removed for the "absent" case
        // to be truly absent.
        engine::Preferences::DeleteKey(GlobalAudioManager::MUTE_KEY);
        if (c.stored) engine::Preferences::SetInt(GlobalAudioManager::MUTE_KEY, *c.stored);
        dir.Reopen();
        Harness local;
        GlobalAudioManager* m = nullptr;
        local.BuildScene([&](Scene& s) { m = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>(); });
        EXPECT_EQ(m->IsMute(), c.muted);
        EXPECT_EQ(engine::AudioListener::volume(), c.muted ? 0.0f : 1.0f);
        // The default of -1 tells an absent key from a stored 0, so this also proves that creation
        // writes the setting when there was none.
        EXPECT_EQ(engine::Preferences::GetInt(GlobalAudioManager::MUTE_KEY, -1), c.muted ? 1 : 0);
    }
}

TEST_F(AudioTest, MuteSurvivesARestart) {
    Build(1, {});
    audio->SetMute(true);
    EXPECT_TRUE(audio->IsMute());
    // From here on `audio` no longer points to a live manager and must not be used.
    h.BuildScene([](Scene&) {});  // the old scene's manager goes with the old run
    dir.Reopen();
    Harness restarted;
    GlobalAudioManager* next = nullptr;
    restarted.BuildScene([&](Scene& s) { next = &s.CreateObject("Audio").AddComponent<GlobalAudioManager>(); });
    EXPECT_TRUE(next->IsMute());
    next->SetMute(false);
    EXPECT_FALSE(next->IsMute());
    EXPECT_EQ(engine::Preferences::GetInt(GlobalAudioManager::MUTE_KEY, -1), 0);
}

TEST_F(AudioTest, ResetRestoresTheCapturedOutputConfiguration) {
    Build(1, {Config(ClipTag::UI_Tap, 5)});
    // Taken before the device is changed, as the reference that the reset has to bring back.
    const engine::AudioConfiguration captured = engine::AudioOutput::GetConfiguration();
    audio->Play(ClipTag::UI_Tap);
    audio->ResetAudioSettings();  // nothing changed: nothing stops
    // The 5 second clip cannot have ended by itself, so a stopped player would mean that the reset
    // had disturbed the output needlessly.
    EXPECT_TRUE(Player(0).isPlaying());

    // The values matter only in that they differ from the captured configuration; otherwise the
    // final comparison would prove nothing.
    engine::AudioSystem::Get().SetDeviceConfiguration({44100, 1, 256});  // an advertisement took over
    audio->ResetAudioSettings();
    EXPECT_EQ(engine::AudioOutput::GetConfiguration(), captured);
}

TEST_F(AudioTest, PlayIfPresentWithoutAManagerDoesNothing) {
    // The scene is deliberately empty, so the static call finds no manager and has to return
    // without logging anything.
    h.BuildScene([](Scene&) {});
    GlobalAudioManager::PlayIfPresent(ClipTag::UI_Tap);
    EXPECT_TRUE(h.logs().empty());
}
