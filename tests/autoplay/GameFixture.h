// The whole game headless for scenario tests: a fresh data directory, the content, the game's
// scenes on a harness engine, and the autoplay bot to play it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "autoplay/AutoplayRun.h"
#include "content/ContentDatabase.h"
#include "content/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "progression/ResourceType.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

namespace gk::test {

// One launch of the game: its own data directory and engine with the game's scenes.
struct GameInstance {
    ScopedDataDirectory dir;
    engine::Harness h;

    explicit GameInstance(const game::ContentDatabase& db) {
        engine::Screen::SetSize(540, 960);
        game::RegisterGameScenes(h.engine(), db);
    }

    // The stored balance the game starts with (before the first launch).
    static void SetBalance(game::ResourceType type, int amount) {
        engine::Preferences::SetInt("n_" + game::ResourceTypeName(type) + "_count", amount);
    }

    game::autoplay::RunResult Play(game::autoplay::BotOptions bot, uint64_t seed = 1) {
        engine::Random::Seed(seed);
        game::autoplay::RunOptions options;
        options.bot = bot;
        options.seed = seed;
        return game::autoplay::RunHeadless(h.engine(), options);
    }

    std::string ErrorLogs() const { return gk::test::ErrorLogs(h); }
};

// The content, loaded once per test; each test launches the game as often as it needs.
struct GameFixture : ::testing::Test {
    ScopedDataDirectory contentDir;  // loading reads the hero cards' stored state
    game::ContentDatabase db;

    void SetUp() override { ASSERT_TRUE(db.Load().ok); }
};

}  // namespace gk::test
