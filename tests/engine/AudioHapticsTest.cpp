// The haptics recorder.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Haptics.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

// Checks that haptic calls are recorded in order with the frame and initialised state they met,
// and that this static record does not carry over from one engine to the next.
TEST(Haptics, RecordsEveryCallWithItsFrameAndEngineState) {
    Harness h;
    EXPECT_FALSE(Haptics::isInitialized());
    Haptics::Init();
    h.Step();
    Haptics::Play(HapticPreset::MediumImpact);
    Haptics::Play(HapticPreset::Success);
    Haptics::Release();
    h.Step();
    Haptics::Play(HapticPreset::SoftImpact);

    // The flag holds the state before each call, so Init records false and Release true. A play
    // after Release is still recorded, with false.
    const std::vector<HapticCall> expected = {
        {HapticCallKind::Init, HapticPreset::None, 0, false},
        {HapticCallKind::Play, HapticPreset::MediumImpact, 1, true},
        {HapticCallKind::Play, HapticPreset::Success, 1, true},
        {HapticCallKind::Release, HapticPreset::None, 1, true},
        {HapticCallKind::Play, HapticPreset::SoftImpact, 2, false},
    };
    EXPECT_EQ(Haptics::calls(), expected);
    EXPECT_FALSE(Haptics::isInitialized());
    Haptics::ClearCalls();
    EXPECT_TRUE(Haptics::calls().empty());
}

// The first engine ends without Release or ClearCalls, so the reset has to come from the engine's
// own lifecycle.
TEST(Haptics, EachEngineStartsClean) {
    {
        Harness h;
        Haptics::Init();
        Haptics::Play(HapticPreset::Warning);
    }
    Harness next;
    EXPECT_TRUE(Haptics::calls().empty());
    EXPECT_FALSE(Haptics::isInitialized());
}
