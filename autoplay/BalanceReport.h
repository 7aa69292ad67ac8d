// The balance report: how each level went for the bot over many seeds (win rate, castle hit
// points left, game time, gold left, attempts), built from the seeds' own autoplay reports and
// written as JSON and as one summary line per level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayReport.h"

namespace game::autoplay {

// What one seed's run gave: its levels as the bot reported them, and why it stopped early (the bot
// gave up, e.g. a level lost three times in a row: a finding, not a failure). `failed` says the
// run itself broke (its process crashed or sent no report); its levels are then empty.
struct SeedOutcome {
    uint64_t seed = 0;
    std::vector<LevelReport> levels;
    std::string stopReason;
    bool failed = false;
    std::string failure;
};

// One level over every seed. Medians are over the level's finished attempts, lost ones included
// (a lost attempt leaves the castle at 0); empty when no seed reached the level.
struct LevelBalance {
    int64_t level = 0;
    int seedsPlayed = 0;  // seeds that attempted it at least once
    int attempts = 0;
    int wins = 0;
    double winRate = 0;   // wins / attempts, 0 without attempts
    int castleMaxHp = 0;
    std::optional<double> medianCastleHpLeft;
    std::optional<double> medianGameSeconds;
    std::optional<double> medianGoldLeft;

    // castle hit points left as a share of the castle's maximum, 0…1; 0 without attempts.
    double CastleHpShare() const;
};

struct BalanceReport {
    uint64_t firstSeed = 0;
    uint64_t lastSeed = 0;
    int levelCount = 0;  // levels 1…levelCount, after the tutorial
    std::vector<LevelBalance> levels;
    std::vector<SeedOutcome> seeds;  // in seed order

    // Folds the seeds' outcomes (any order) into levels 1…levelCount; the tutorial is left out.
    static BalanceReport FromSeeds(uint64_t firstSeed, uint64_t lastSeed, int levelCount,
                                   std::vector<SeedOutcome> seeds);
    int FailedSeeds() const;

    // {"seeds": {"first": 1, "last": 20, ...}, "levels": [{"level": 1, "win_rate": 0.95, ...}], ...}
    // Nothing the wall clock measured: the same seeds give the same file.
    std::string ToJson() const;
    // "level 3: 18 of 22 attempts won (82 %), castle 2/3 left, 142.0 s, 310 gold left, 20 seeds"
    static std::string SummaryLine(const LevelBalance& level);
    // "seed 7: 10 levels won in 12 attempts", or why it stopped early or failed.
    static std::string SeedLine(const SeedOutcome& seed);
};

// The median of `values` (the mean of the middle two for an even count); empty for none.
std::optional<double> Median(std::vector<double> values);

}  // namespace game::autoplay
