// Haptics: one vibration per preset per frame, the first trigger of a run, the stored switch.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/audio/Haptics.h"
#include "engine/backend/headless/Harness.h"
#include "interface/HapticManager.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::HapticCallKind;
using engine::HapticPreset;

namespace {
// Triggers vibrations through HapticManager and counts what arrives in the engine's call record,
// by preset. The tests cover merging within a frame, the stored on/off switch and starting or
// releasing the engine. The record and the frame count belong to the running Harness, while the
// switch lives in the preferences, so each test opens a data directory before it starts.
int Plays(HapticPreset preset) {
    int n = 0;
    for (const engine::HapticCall& call : engine::Haptics::calls())
        if (call.kind == HapticCallKind::Play && call.preset == preset) ++n;
    return n;
}
}  // namespace

TEST(HapticManager, FirstTriggerOfARunVibratesAndRepeatsInAFrameMerge) {
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    // The first trigger happens in frame 0. A "last vibrated in frame" mark that started at 0
    // would swallow it as a repeat.
    ASSERT_EQ(engine::Time::frameCount(), 0u);
    for (int i = 0; i < 3; ++i) HapticManager::Trigger(HapticPreset::MediumImpact);
    // Merging is kept per preset, so Success still vibrates in the frame that already had a
    // MediumImpact.
    HapticManager::Trigger(HapticPreset::Success);
    EXPECT_EQ(Plays(HapticPreset::MediumImpact), 1);
    EXPECT_EQ(Plays(HapticPreset::Success), 1);
    h.Step();
    HapticManager::Trigger(HapticPreset::MediumImpact);
    EXPECT_EQ(Plays(HapticPreset::MediumImpact), 2);
    HapticManager::Trigger(HapticPreset::None);
    // Two MediumImpact and one Success make 3; None reaches the engine as no call at all.
    EXPECT_EQ(engine::Haptics::calls().size(), 3u);
}

TEST(HapticManager, StoredSwitchOnlyOneMeansOn) {
    struct Case {
        std::optional<int> stored;
        bool enabled;
    };
    gk::test::ScopedDataDirectory dir;
    // A missing key means on, but a stored number other than 1 means off, so 2 and -1 do not count
    // as true.
    for (const Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        engine::Preferences::DeleteKey(HapticManager::STATE_KEY);
        if (c.stored) engine::Preferences::SetInt(HapticManager::STATE_KEY, *c.stored);
        // A new harness for each case starts with an empty call record, which lets the count be
        // compared with 1 or 0.
        engine::Harness h;
        EXPECT_EQ(HapticManager::GetHapticState(), c.enabled);
        HapticManager::Trigger(HapticPreset::LightImpact);
        EXPECT_EQ(Plays(HapticPreset::LightImpact), c.enabled ? 1 : 0);
    }
}

TEST(HapticManager, SwitchIsStoredAndEngineStartsAndStops) {
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    HapticManager::SetHapticState(false);
    EXPECT_EQ(engine::Preferences::GetInt(HapticManager::STATE_KEY, -1), 0);
    // The switch is read again after the reopen, so it has to come back from what was stored.
    dir.Reopen();
    EXPECT_FALSE(HapticManager::GetHapticState());
    HapticManager::SetHapticState(true);
    EXPECT_EQ(engine::Preferences::GetInt(HapticManager::STATE_KEY, -1), 1);

    HapticManager::InitilaizeHaptic();
    EXPECT_TRUE(engine::Haptics::isInitialized());
    HapticManager::ReleaseHaptic();
    EXPECT_FALSE(engine::Haptics::isInitialized());
}
