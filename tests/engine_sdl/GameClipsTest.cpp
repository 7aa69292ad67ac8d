// Every clip the game's audio manager names has a synthesised sound behind it.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SoundSynth.h"
#include "interface/ClipLibrary.h"

TEST(GameClipsTest, EveryDefaultClipIsSynthesised) {
    const auto configs = game::ClipLibrary::DefaultClipConfigs();
    ASSERT_FALSE(configs.empty());
    for (const auto& config : configs) {
        SCOPED_TRACE(config.clipName);
        EXPECT_TRUE(engine::SoundSynth::Has(config.clipName));
        EXPECT_FALSE(engine::SoundSynth::Synthesize(config.clipName, 22050).empty());
    }
}
