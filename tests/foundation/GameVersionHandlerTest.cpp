// Version check: first run, second run, conversion steps, newer data.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Preferences.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/GameVersionHandler.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using engine::Preferences;

namespace {
// Runs the version check against preferences kept in a scoped data directory. A test writes keys
// first, lets Create add the handler to a new scene, and then reads the handler's versionInfo and
// the keys it left behind. Restart stands for the next launch: the engine is replaced and the
// directory reopened, so only what was stored carries over. The check has finished when either
// method returns, so no frame is stepped.
struct VersionFixture : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    // Declared after dir, so the engine is destroyed before the directory it may still use.
    std::unique_ptr<engine::Harness> harness = std::make_unique<engine::Harness>();

    // A new run of the game: a new engine, preferences read again from disk.
    GameVersionHandler& Restart() {
        // Reset explicitly, because assigning from make_unique alone would construct the new
        // engine while the old one still existed.
        harness.reset();
        dir.Reopen();
        harness = std::make_unique<engine::Harness>();
        return Create();
    }

    // prepare runs once the component exists but before the check, which is how a test swaps in
    // its own converters.
    GameVersionHandler& Create(const std::function<void(GameVersionHandler&)>& prepare = {}) {
        GameVersionHandler* handler = nullptr;
        harness->BuildScene([&](engine::Scene& s) {
            auto& o = s.CreateObject("Version");
            handler = &o.AddComponent<GameVersionHandler>();
            if (prepare) prepare(*handler);
        });
        return *handler;
    }
};
}  // namespace

TEST_F(VersionFixture, FirstAndSecondRun) {
    EXPECT_EQ(GameVersionHandler::GetVersionInfo().firstInstall, false);  // no handler yet
    // Pins the clock, so only Advance moves it. The override does not belong to the fixture and is
    // cleared at the end of the test.
    engine::Clock::SetOverride(engine::Clock::NowTimePoint());
    auto& first = Create();
    EXPECT_TRUE(first.versionInfo.firstInstall);
    EXPECT_FALSE(first.versionInfo.wasUpdated);
    EXPECT_EQ(first.versionInfo.loadedVersion, 0);
    EXPECT_TRUE(Preferences::HasKey(GameVersionHandler::VERSION_KEY));
    const std::string stored = Preferences::GetString(GameVersionHandler::INSTALL_DATE_KEY);
    EXPECT_EQ(engine::Clock::FormatDate(GameVersionHandler::GetInstallDate()), stored);

    // A day later, an install date written again by the second run would differ from the stored
    // one.
    engine::Clock::Advance(86400);
    auto& second = Restart();
    EXPECT_FALSE(second.versionInfo.firstInstall);
    EXPECT_EQ(second.versionInfo.loadedVersion, 0);
    EXPECT_EQ(Preferences::GetString(GameVersionHandler::INSTALL_DATE_KEY), stored);
    engine::Clock::SetOverride(std::nullopt);
}

TEST_F(VersionFixture, OldVersionRunsOnlyRegisteredStepsInRange) {
    Preferences::SetInt(GameVersionHandler::VERSION_KEY, -2);
    std::vector<int> ran;
    auto& handler = Create([&](GameVersionHandler& hnd) {
        // Drops steps the handler may have registered itself, so the exact lists below depend on
        // these two alone. Starting from -2, which has no step, only -1 runs.
        hnd.converterDict.clear();
        hnd.converterDict[-1] = [&] { ran.push_back(-1); };
        hnd.converterDict[0] = [&] { ran.push_back(0); };  // not below CURRENT_VERSION: never runs
    });
    (void)handler;
    EXPECT_EQ(ran, (std::vector<int>{-1}));
    std::vector<std::string> warnings;
    for (const auto& l : harness->logs())
        if (l.type == engine::LogType::Warning) warnings.push_back(l.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{"GameVersionHandler | Update detected, we'll try to convert saves...",
                                                  "GameVersionHandler | Running converter for version -1...",
                                                  "GameVersionHandler | Saves converted from -2 to 0."}));
    // The default of 99 tells a missing key from a stored 0.
    EXPECT_EQ(Preferences::GetInt(GameVersionHandler::VERSION_KEY, 99), 0);
}

TEST_F(VersionFixture, CorruptedVersionDoesNotHangAndNewerIsSetBack) {
    // Counting up from here one version at a time would take more than two billion steps.
    Preferences::SetInt(GameVersionHandler::VERSION_KEY, INT32_MIN);
    Create();
    EXPECT_EQ(Preferences::GetInt(GameVersionHandler::VERSION_KEY, 99), 0);

    Preferences::SetInt(GameVersionHandler::VERSION_KEY, 5);
    auto& newer = Restart();
    EXPECT_FALSE(newer.versionInfo.wasUpdated);
    EXPECT_EQ(newer.versionInfo.loadedVersion, 5);
    EXPECT_EQ(Preferences::GetInt(GameVersionHandler::VERSION_KEY, 99), 0);
}

TEST_F(VersionFixture, UnreadableInstallDateFallsBackToNowAndIsKept) {
    // Hour 25 and minute 61 do not exist, so this text cannot be read as a time.
    Preferences::SetString(GameVersionHandler::INSTALL_DATE_KEY, "31/12/2020 25:61");
    Create();
    const auto now = engine::Clock::Now();
    // Only the year is compared, since the clock is running and this reading is taken after the
    // handler's.
    EXPECT_EQ(GameVersionHandler::GetInstallDate().year, now.year);
    EXPECT_EQ(Preferences::GetString(GameVersionHandler::INSTALL_DATE_KEY), "31/12/2020 25:61");
}
