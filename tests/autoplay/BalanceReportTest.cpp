// The balance report: attempts folded into per-level figures, and a real run over two seeds that
// writes the JSON and the chart, the same however many seeds play at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "autoplay/BalanceChart.h"
#include "autoplay/BalanceRun.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/common/TempDirectory.h"

using game::autoplay::BalanceReport;
using game::autoplay::LevelReport;
using game::autoplay::SeedOutcome;

namespace {

// The castle's maximum is fixed at 3 hit points, which is where the "1/3" of the summary line
// further down comes from.
LevelReport Attempt(int64_t level, const char* result, int castleHp, double seconds, int64_t goldLeft) {
    LevelReport l;
    l.level = level;
    l.result = result;
    l.castleHp = castleHp;
    l.castleMaxHp = 3;
    l.gameSeconds = seconds;
    l.goldLeft = goldLeft;
    return l;
}

}  // namespace

TEST(BalanceReport, FoldsEveryFinishedAttemptOfALevelIntoItsFigures) {
    // The outcomes are handed over as seeds 2, 3, 1, so the figures must not depend on the order
    // in which seeds finish.
    SeedOutcome first;
    first.seed = 2;
    // Level 1 is won once by each seed: hit points 3 and 2 give a median of 2.5, seconds 40 and 60
    // give 50, gold 100 and 60 gives 80. Level 2 has three attempts: hit points 0, 1, 2, seconds
    // 50, 70, 80 and gold 5, 20, 40, so the middle ones are 1, 70 and 20.
    first.levels = {Attempt(0, "won", 3, 30, 10),  // the tutorial is not a level of the report
                    Attempt(1, "won", 3, 40, 100), Attempt(2, "lost", 0, 50, 5), Attempt(2, "won", 1, 70, 20)};
    SeedOutcome second;
    second.seed = 1;
    second.levels = {Attempt(1, "won", 2, 60, 60), Attempt(2, "won", 2, 80, 40),
                     Attempt(3, "unfinished", 3, 5, 0)};  // stopped in the middle: says nothing
    second.stopReason = "gave up";
    SeedOutcome broken;
    broken.seed = 3;
    // A failed seed brings no attempts: it is counted among the seeds and the failures but leaves
    // the figures of the levels alone.
    broken.failed = true;
    broken.failure = "its process was killed by signal 9 (Killed)";
    const BalanceReport report = BalanceReport::FromSeeds(1, 3, 3, {first, broken, second});

    ASSERT_EQ(report.levels.size(), 3u);
    // The medians are optional because a level without a finished attempt has none, which is not
    // the same as a median of zero; its win rate is plain 0 and not a division by zero attempts.
    const struct {
        int attempts, wins, seedsPlayed;
        double winRate;
        std::optional<double> hp, seconds, gold;
    } expected[] = {
        {2, 2, 2, 1.0, 2.5, 50.0, 80.0},  // an even count: the mean of the middle two
        {3, 2, 2, 2.0 / 3.0, 1.0, 70.0, 20.0},  // the loss counts with no hit points left
        {0, 0, 0, 0.0, std::nullopt, std::nullopt, std::nullopt},
    };
    // Row 0 is level 1, since the tutorial, level 0, gets no row. Level 3 keeps its row although
    // its only attempt was unfinished.
    for (size_t i = 0; i < report.levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto& level = report.levels[i];
        const auto& e = expected[i];
        EXPECT_EQ(level.level, static_cast<int64_t>(i + 1));
        EXPECT_EQ(level.attempts, e.attempts);
        EXPECT_EQ(level.wins, e.wins);
        EXPECT_EQ(level.seedsPlayed, e.seedsPlayed);
        EXPECT_DOUBLE_EQ(level.winRate, e.winRate);
        EXPECT_EQ(level.medianCastleHpLeft, e.hp);
        EXPECT_EQ(level.medianGameSeconds, e.seconds);
        EXPECT_EQ(level.medianGoldLeft, e.gold);
    }
    EXPECT_EQ(report.FailedSeeds(), 1);

    const nlohmann::json json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["seeds"]["count"], 3);
    // The JSON rounds the rate to three decimals, 2/3 to 0.667, while the struct checked above
    // keeps the full fraction.
    EXPECT_EQ(json["levels"][1]["win_rate"], 0.667);
    // An absent median is written as null with its key kept, so each level has the same shape for
    // a reader.
    EXPECT_TRUE(json["levels"][2]["median_castle_hp_left"].is_null());
    // Only the seed that gave up is listed here; the one whose process died goes under "failed"
    // instead.
    EXPECT_EQ(json["stopped_early"], nlohmann::json::parse(R"([{"seed": 1, "reason": "gave up"}])"));
    EXPECT_EQ(json["failed"][0]["seed"], 3);
    EXPECT_EQ(BalanceReport::SummaryLine(report.levels[1]),
              "level 2: 2 of 3 attempts won (67 %), castle 1/3 left, 70.0 s, 20 gold left, 2 seeds");
    EXPECT_EQ(BalanceReport::SummaryLine(report.levels[2]), "level 3: not reached by any seed");
}

TEST(BalanceRun, TwoSeedsOfTwoLevelsGiveTheReportAndItsChartWhateverRunsAtOnce) {
    gk::test::TempDirectory dir;
    game::autoplay::BalanceRunOptions options;
    options.firstSeed = 1;
    options.lastSeed = 2;
    options.levels = 2;
    options.tempRoot = dir.str();
    int told = 0;
    // `finished` must rise by one with each call, 1 then 2, whichever seed ends first. `told` is
    // reset before each pass, as the count starts anew with each run.
    options.onSeedFinished = [&](const SeedOutcome&, int finished, int total) {
        EXPECT_EQ(finished, ++told);
        EXPECT_EQ(total, 2);
    };

    // The games are played as headless runs are: their information lines are not shown.
    struct QuietGames {
        // Tied to a scope so that the threshold goes back to Log even when an ASSERT leaves the
        // test early.
        QuietGames() { engine::Log::SetStderrMinimum(engine::LogType::Warning); }
        ~QuietGames() { engine::Log::SetStderrMinimum(engine::LogType::Log); }
    } quiet;
    std::string reports[2];
    // Two at once comes first and fills reports[1]; one at a time then fills reports[0]. Both must
    // be the same text, so nothing in the report may depend on timing or on the order of
    // finishing.
    for (const int jobs : {2, 1}) {
        SCOPED_TRACE(std::to_string(jobs) + " at once");
        options.jobs = jobs;
        told = 0;
        const BalanceReport report = game::autoplay::RunBalance(options);
        ASSERT_EQ(report.seeds.size(), 2u);
        for (const SeedOutcome& seed : report.seeds) {
            EXPECT_FALSE(seed.failed) << seed.failure;
            EXPECT_GE(seed.levels.size(), 3u) << "the tutorial and two levels";
        }
        ASSERT_EQ(report.levels.size(), 2u);
        for (const auto& level : report.levels) {
            EXPECT_EQ(level.seedsPlayed, 2);
            // Two seeds with at least one attempt each; a lost level that is replayed adds more,
            // so this is only a lower bound.
            EXPECT_GE(level.attempts, 2);
            EXPECT_GT(level.medianGameSeconds.value_or(0), 0);
        }
        reports[jobs - 1] = report.ToJson();
        // The files are written once, from the first pass. The second pass then works in the same
        // directory, and its clean-up must leave them standing.
        if (jobs == 2) {
            const game::autoplay::BalanceFiles files = game::autoplay::WriteBalanceFiles(report, dir.str());
            ASSERT_EQ(files.error, "");
        }
    }
    EXPECT_EQ(reports[0], reports[1]) << "the same seeds played one at a time";
    // The seeds' data directories went with the run.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
    // A directory iterator gives its entries in no set order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"balance.json", "balance.png"}));

    const engine::ReadResult json = engine::Files::ReadText(dir.File("balance.json"));
    ASSERT_TRUE(json.ok) << json.error;
    EXPECT_EQ(json.text, reports[1]);
    // Decoding the picture shows that it is a readable image and not merely a file of that name.
    // The surface belongs to the caller and is freed at the end.
    SDL_Surface* chart = IMG_Load(dir.File("balance.png").c_str());
    ASSERT_NE(chart, nullptr) << IMG_GetError();
    EXPECT_EQ(chart->w, game::autoplay::BALANCE_CHART_WIDTH);
    EXPECT_EQ(chart->h, game::autoplay::BALANCE_CHART_HEIGHT);
    SDL_FreeSurface(chart);
}
