// Folding the seeds' levels into per-level figures, and writing them.
#include "autoplay/BalanceReport.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game::autoplay {

namespace {

// Halves round away from zero. With 3 decimals, 0.81818 becomes 818.18, then 818, then 0.818.
double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Null keeps a level without attempts apart from one whose median really is 0.
nlohmann::ordered_json OrNull(const std::optional<double>& value, int decimals) {
    return value ? nlohmann::ordered_json(Round(*value, decimals)) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// Takes its own copy because sorting reorders it. Castle points of 3, 0, 2 and 3 sort to 0, 2, 3,
// 3 and give 2.5.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

double LevelBalance::CastleHpShare() const {
    // The check on the maximum also keeps a castle recorded with 0 points from dividing by zero.
    if (!medianCastleHpLeft || castleMaxHp <= 0) return 0.0;
    return std::clamp(*medianCastleHpLeft / castleMaxHp, 0.0, 1.0);
}

BalanceReport BalanceReport::FromSeeds(uint64_t firstSeed, uint64_t lastSeed, int levelCount,
                                       std::vector<SeedOutcome> seeds) {
    BalanceReport report;
    report.firstSeed = firstSeed;
    report.lastSeed = lastSeed;
    report.levelCount = levelCount;
    // The outcomes may come in the order in which the seeds finished; sorting them makes the
    // report independent of it.
    std::sort(seeds.begin(), seeds.end(), [](const SeedOutcome& a, const SeedOutcome& b) { return a.seed < b.seed; });
    // Each level up to levelCount gets an entry, reached or not, so a level's place in the list is
    // its number minus one. The tutorial, level 0, never matches.
    for (int64_t number = 1; number <= levelCount; ++number) {
        LevelBalance level;
        level.level = number;
        std::vector<double> hp, seconds, gold;
        for (const SeedOutcome& seed : seeds) {
            bool played = false;
            for (const LevelReport& attempt : seed.levels) {
                // An attempt the run stopped in the middle of says nothing about the level.
                if (attempt.level != number || (attempt.result != "won" && attempt.result != "lost")) continue;
                played = true;
                // Attempts count per try and seedsPlayed per seed: a seed that loses a level twice
                // and then wins it adds 3 attempts, 1 win and 1 seed.
                ++level.attempts;
                level.wins += attempt.result == "won" ? 1 : 0;
                // The largest maximum seen stands for the level, should attempts differ in it.
                level.castleMaxHp = std::max(level.castleMaxHp, attempt.castleMaxHp);
                hp.push_back(attempt.castleHp);
                seconds.push_back(attempt.gameSeconds);
                gold.push_back(static_cast<double>(attempt.goldLeft));
            }
            level.seedsPlayed += played ? 1 : 0;
        }
        level.winRate = level.attempts > 0 ? static_cast<double>(level.wins) / level.attempts : 0.0;
        level.medianCastleHpLeft = Median(std::move(hp));
        level.medianGameSeconds = Median(std::move(seconds));
        level.medianGoldLeft = Median(std::move(gold));
        report.levels.push_back(level);
    }
    // Moved only now, since the loop above reads the seeds once per level.
    report.seeds = std::move(seeds);
    return report;
}

int BalanceReport::FailedSeeds() const {
    return static_cast<int>(std::count_if(seeds.begin(), seeds.end(), [](const SeedOutcome& s) { return s.failed; }));
}

std::string BalanceReport::ToJson() const {
    nlohmann::ordered_json root;
    root["seeds"] = {{"first", firstSeed}, {"last", lastSeed}, {"count", seeds.size()}};
    root["level_count"] = levelCount;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelBalance& l : levels) {
        nlohmann::ordered_json entry;
        entry["level"] = l.level;
        entry["attempts"] = l.attempts;
        entry["wins"] = l.wins;
        entry["win_rate"] = Round(l.winRate, 3);
        entry["seeds_played"] = l.seedsPlayed;
        entry["castle_max_hp"] = l.castleMaxHp;
        entry["median_castle_hp_left"] = OrNull(l.medianCastleHpLeft, 1);
        entry["median_game_seconds"] = OrNull(l.medianGameSeconds, 1);
        entry["median_gold_left"] = OrNull(l.medianGoldLeft, 1);
        list.push_back(std::move(entry));
    }
    root["levels"] = std::move(list);
    nlohmann::ordered_json stopped = nlohmann::ordered_json::array();
    nlohmann::ordered_json failed = nlohmann::ordered_json::array();
    for (const SeedOutcome& s : seeds) {
        // A seed lands in one list at most: a failed one only under "failed", one that stopped
        // early under "stopped_early", and one that played to the end in neither.
        if (s.failed) failed.push_back({{"seed", s.seed}, {"reason", s.failure}});
        else if (!s.stopReason.empty()) stopped.push_back({{"seed", s.seed}, {"reason", s.stopReason}});
    }
    root["stopped_early"] = std::move(stopped);
    root["failed"] = std::move(failed);
    return root.dump(2) + "\n";
}

std::string BalanceReport::SummaryLine(const LevelBalance& l) {
    // Below this line there is at least one attempt, and FromSeeds adds a value to all three
    // medians for each attempt, so they can be dereferenced.
    if (l.attempts == 0) return fmt::format("level {}: not reached by any seed", l.level);
    return fmt::format("level {}: {} of {} attempts won ({:.0f} %), castle {:g}/{} left, {:.1f} s, {:g} gold left, {} seeds",
                       l.level, l.wins, l.attempts, l.winRate * 100.0, Round(*l.medianCastleHpLeft, 1), l.castleMaxHp,
                       *l.medianGameSeconds, Round(*l.medianGoldLeft, 1), l.seedsPlayed);
}

std::string BalanceReport::SeedLine(const SeedOutcome& s) {
    if (s.failed) return fmt::format("seed {}: failed: {}", s.seed, s.failure);
    // The tutorial is left out of both counts. Unlike LevelBalance::attempts, the attempts here
    // include a level the run stopped in the middle of.
    const auto won = std::count_if(s.levels.begin(), s.levels.end(),
                                   [](const LevelReport& l) { return l.level > 0 && l.result == "won"; });
    const auto attempts = std::count_if(s.levels.begin(), s.levels.end(), [](const LevelReport& l) { return l.level > 0; });
    // When there is no stop reason, both trailing arguments are empty and the line ends after
    // "attempts".
    return fmt::format("seed {}: {} levels won in {} attempts{}{}", s.seed, won, attempts,
                       s.stopReason.empty() ? "" : "; stopped early: ", s.stopReason);
}

}  // namespace game::autoplay
