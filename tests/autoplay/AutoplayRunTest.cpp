// The headless run repeats itself: one seed played twice, each time from a fresh data directory,
// gives the same report apart from what the wall clock measured, however fast the machine runs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/autoplay/GameFixture.h"

using namespace gk::test;

namespace {

// The report as JSON without the fields that measure the machine.
nlohmann::json WithoutWallClock(const game::autoplay::AutoplayReport& report) {
    nlohmann::json json = nlohmann::json::parse(report.ToJson());
    json.erase("cold_start_seconds");
    json.erase("total_wall_seconds");
    for (nlohmann::json& level : json["levels"]) {
        level.erase("wall_seconds");
        level.erase("speed");
    }
    return json;
}

}  // namespace

TEST_F(GameFixture, TheSameSeedPlaysTheSameGameOnAFastAndOnASlowMachine) {
    constexpr uint64_t SEED = 5;
    constexpr int LEVELS = 3;
    game::autoplay::BotOptions bot;
    bot.levels = LEVELS;

    nlohmann::json first;
    {
        GameInstance game(db);
        const game::autoplay::RunResult run = game.Play(bot, SEED);
        ASSERT_TRUE(run.completed) << run.error;
        first = WithoutWallClock(run.report);
    }
    nlohmann::json second;
    {
        // A main thread that falls behind now and then, as on a loaded machine: answers from the
        // advertisement service's worker must still reach the game in the same frames.
        GameInstance game(db);
        int frame = 0;
        const game::autoplay::RunResult run = game.Play(bot, SEED, [&] {
            if (++frame % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        });
        ASSERT_TRUE(run.completed) << run.error;
        second = WithoutWallClock(run.report);
    }
    ASSERT_EQ(first["levels"].size(), static_cast<size_t>(LEVELS) + 1);  // the tutorial first
    // An advertisement was part of the play (the doubling), so the worker's answers were exercised.
    int adsWatched = 0;
    for (const nlohmann::json& level : first["levels"]) adsWatched += level["ads_watched"].get<int>();
    EXPECT_GT(adsWatched, 0);
    EXPECT_EQ(first, second) << "first:\n" << first.dump(2) << "\nsecond:\n" << second.dump(2);
}
