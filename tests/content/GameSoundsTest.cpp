// The game's sounds: every clip tag the game can play has a config whose clip a registered recipe
// synthesises into a short, clean, audible sound of the configured length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "content/kit/GameSounds.h"
#include "engine/Json.h"
#include "engine/audio/SoundSynth.h"
#include "engine/backend/headless/Harness.h"
#include "interface/GlobalAudioManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;

namespace {

constexpr int RATE = 44100;

// Every tag of the enum but None: specials, missiles, buttons and the castle play from this set.
std::vector<ClipTag> EveryPlayableTag() {
    std::vector<ClipTag> tags;
    for (int value = 1; std::strcmp(ClipTagName(static_cast<ClipTag>(value)), "ClipTag(?)") != 0; ++value)
        tags.push_back(static_cast<ClipTag>(value));
    return tags;
}

}  // namespace

TEST(GameSounds, EveryPlayableTagHasOneConfigWithARegisteredRecipe) {
    const std::vector<ClipConfig> configs = GameClipConfigs();
    const std::vector<ClipTag> tags = EveryPlayableTag();
    ASSERT_EQ(tags.size(), 19u);
    std::set<std::string> names;
    for (ClipTag tag : tags) {
        SCOPED_TRACE(ClipTagName(tag));
        const auto hasTag = [tag](const ClipConfig& c) { return c.tag == tag; };
        ASSERT_EQ(std::count_if(configs.begin(), configs.end(), hasTag), 1);
        const ClipConfig& config = *std::find_if(configs.begin(), configs.end(), hasTag);
        ASSERT_TRUE(config.clip);
        EXPECT_EQ(config.clip->name(), config.clipName);
        EXPECT_TRUE(engine::SoundSynth::Has(config.clipName));
        EXPECT_FALSE(config.loop);
        EXPECT_GT(config.volume, 0.0f);
        EXPECT_LE(config.volume, 1.0f);
        names.insert(config.clipName);
    }
    EXPECT_EQ(configs.size(), tags.size());
    EXPECT_EQ(names.size(), tags.size()) << "two tags share a clip";
    EXPECT_EQ(configs.at(0).clipName, "sfx_ui_tap");
    EXPECT_EQ(configs.at(6).clipName, "sfx_hero_level_up");

    // A scene's audio manager loads the list without a complaint.
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    h.BuildScene([](engine::Scene& s) {
        s.CreateObject("Audio").AddComponent<GlobalAudioManager>().clipConfigs = GameClipConfigs();
    });
    for (const engine::LogLine& line : h.logs()) EXPECT_NE(line.type, engine::LogType::Error) << line.text;
}

TEST(GameSounds, EverySoundIsShortCleanAudibleAndAsLongAsItsClip) {
    std::set<size_t> lengths;
    for (const ClipConfig& config : GameClipConfigs()) {
        SCOPED_TRACE(config.clipName);
        const std::vector<float> s = engine::SoundSynth::Synthesize(config.clipName, RATE);
        ASSERT_FALSE(s.empty());
        const float seconds = static_cast<float>(s.size()) / RATE;
        EXPECT_GT(seconds, 0.03f);
        EXPECT_LT(seconds, 2.5f);
        // The headless device ends a one-shot after the clip's length: it must be the sound's own.
        EXPECT_NEAR(config.clipLength, seconds, 0.005f);
        float peak = 0, energy = 0;
        for (float v : s) {
            peak = std::max(peak, std::abs(v));
            energy += v * v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.5f);
        EXPECT_GT(std::sqrt(energy / static_cast<float>(s.size())), 0.02f) << "too quiet";
        // Starts and ends at rest, so it does not click.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        EXPECT_EQ(engine::SoundSynth::Synthesize(config.clipName, RATE), s) << "not repeatable";
        lengths.insert(s.size());
    }
    EXPECT_GT(lengths.size(), 12u) << "sounds should differ";
}

TEST(GameSounds, AConfigReadFromAContentFileNamesTheSameClip) {
    const ClipConfig levelUp = GameClipConfigs().at(6);
    std::string error;
    ClipConfig read;
    ASSERT_TRUE(engine::RecordFromText(engine::RecordToText(levelUp), read, error)) << error;
    EXPECT_EQ(read.tag, ClipTag::HeroLevelUp);
    EXPECT_EQ(read.ResolveClip()->name(), "sfx_hero_level_up");
    EXPECT_FLOAT_EQ(read.ResolveClip()->length(), levelUp.clip->length());
}
