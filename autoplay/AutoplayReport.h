// What an autoplay run reports: one entry per level played, written as JSON and as one summary
// line per level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::autoplay {

struct LevelReport {
    int64_t level = 0;        // the stored level counter: 0 for the tutorial, 1 for the first level after it
    std::string result;       // "won", "lost", or "unfinished" when the run stopped during it
    int wavesCleared = 0;
    int waveCount = 0;
    int castleHp = 0;         // when the level ended
    int castleMaxHp = 0;
    bool revived = false;
    int64_t goldEarned = 0;   // every gain of the level's gold, spent or not
    int64_t goldSpent = 0;
    int64_t goldLeft = 0;     // the level's gold balance when it ended
    int64_t gemsEarned = 0;
    // What the game reported during the level (see AutoplayBotTally).
    int heroesPlaced = 0;
    int merges = 0;
    int summons = 0;
    int specialsFired = 0;
    int adsWatched = 0;
    // The health the heroes of each type took from enemies during the level, by type name in
    // name order (the battle's damage statistics, as its end popups show them).
    std::vector<std::pair<std::string, double>> damageByHeroType;
    double gameSeconds = 0;   // game time of the battle
    int64_t frames = 0;       // frames of the battle
    double wallSeconds = 0;   // wall-clock time the machine took for them
    // Won, and the level counter stored on disk moved on: a win the disk did not keep is replayed.
    bool progressSaved = false;
    int64_t saveErrors = 0;   // failed writes of save files and preferences since the previous level
};

struct AutoplayReport {
    uint64_t seed = 0;
    std::vector<LevelReport> levels;
    // Wall-clock measurements, left out of the JSON where the run did not take them.
    std::optional<double> coldStartSeconds;  // start of the run to the first menu frame
    std::optional<double> totalWallSeconds;
    int64_t saveErrors = 0;  // failed writes of save files and preferences during the whole run
    // Claims the bot made in the menu between levels, each seen in the game's state.
    int dailyClaimed = 0;
    int missionsClaimed = 0;   // mission stages
    int cardsUpgraded = 0;
    int offersClaimed = 0;     // shop offers, free, watched or bought

    // {"seed": 1, "levels": [{"level": 1, "result": "won", ...}], ..., "daily_claimed": 1, ...}
    std::string ToJson() const;
    // "level 1: won, 3/3 waves, castle 3/3, +420 gold, +5 gems, 183.4 s in 0.12 s (1528x)"
    static std::string SummaryLine(const LevelReport& level);
};

}  // namespace game::autoplay
