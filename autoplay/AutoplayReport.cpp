// Report formatting.
#include "autoplay/AutoplayReport.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game::autoplay {

namespace {

// Rounded to `decimals` places for reading; the figures are measurements, not exact values.
// Dividing by a power of ten (not multiplying by its inverse) gives the double nearest the
// decimal, which prints short.
double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Halves go away from zero. With 12.3456 and one decimal, the scale is 10, 123.456 rounds to
    // 123 and the result is 12.3.
    return std::round(value * scale) / scale;
}

}  // namespace

std::string AutoplayReport::ToJson() const {
    // The ordered variant writes keys in the order they are assigned below; the plain json type
    // would sort them by name.
    nlohmann::ordered_json root;
    root["seed"] = seed;
    // Made an array up front so that a run without levels prints [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LevelReport& l : levels) {
        nlohmann::ordered_json entry;
        entry["level"] = l.level;
        entry["result"] = l.result;
        entry["waves_cleared"] = l.wavesCleared;
        entry["wave_count"] = l.waveCount;
        entry["castle_hp"] = l.castleHp;
        entry["castle_max_hp"] = l.castleMaxHp;
        entry["revived"] = l.revived;
        entry["gold_earned"] = l.goldEarned;
        entry["gold_spent"] = l.goldSpent;
        entry["gold_left"] = l.goldLeft;
        entry["gems_earned"] = l.gemsEarned;
        entry["heroes_placed"] = l.heroesPlaced;
        entry["merges"] = l.merges;
        entry["summons"] = l.summons;
        entry["specials_fired"] = l.specialsFired;
        entry["ads_watched"] = l.adsWatched;
        // Likewise an object from the start: a level without damage prints {}.
        nlohmann::ordered_json damage = nlohmann::ordered_json::object();
        for (const auto& [type, total] : l.damageByHeroType) damage[type] = Round(total, 1);
        entry["damage_by_hero_type"] = std::move(damage);
        entry["game_seconds"] = Round(l.gameSeconds, 1);
        entry["frames"] = l.frames;
        entry["wall_seconds"] = Round(l.wallSeconds, 3);
        // Taken from the unrounded times: 90 s of play in 4 s gives 22.5, written as 23. Without
        // the guard a zero wall time would give infinity or NaN, which the library prints as null.
        entry["speed"] = l.wallSeconds > 0 ? std::round(l.gameSeconds / l.wallSeconds) : 0.0;
        entry["progress_saved"] = l.progressSaved;
        entry["save_errors"] = l.saveErrors;
        list.push_back(std::move(entry));
    }
    root["levels"] = std::move(list);
    // An unset time leaves its key out altogether, so a reader must not expect it to be there.
    if (coldStartSeconds) root["cold_start_seconds"] = Round(*coldStartSeconds, 3);
    if (totalWallSeconds) root["total_wall_seconds"] = Round(*totalWallSeconds, 3);
    root["save_errors"] = saveErrors;
    root["daily_claimed"] = dailyClaimed;
    root["missions_claimed"] = missionsClaimed;
    root["cards_upgraded"] = cardsUpgraded;
    root["offers_claimed"] = offersClaimed;
    // Indents by two spaces. By default dump throws on a string that is not valid UTF-8.
    return root.dump(2) + "\n";
}

std::string AutoplayReport::SummaryLine(const LevelReport& l) {
    // Left unrounded here because the format below prints it without decimals.
    const double speed = l.wallSeconds > 0 ? l.gameSeconds / l.wallSeconds : 0.0;
    // Only a won level gets this remark; a level with another result stays silent even when
    // nothing was saved.
    const char* unsaved = l.result == "won" && !l.progressSaved ? " (progress not saved)" : "";
    // Both optional remarks bring their own leading space, so an absent one leaves no gap: "level
    // 3: won (revived), 10/10 waves" or "level 3: won, 10/10 waves".
    return fmt::format("level {}: {}{}{}, {}/{} waves, castle {}/{}, +{} gold, +{} gems, {:.1f} s of play in {:.2f} s ({:.0f}x)",
                       l.level, l.result, l.revived ? " (revived)" : "", unsaved, l.wavesCleared, l.waveCount, l.castleHp,
                       l.castleMaxHp, l.goldEarned, l.gemsEarned, l.gameSeconds, l.wallSeconds, speed);
}

}  // namespace game::autoplay
