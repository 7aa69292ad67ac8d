// Card statistics as the upgrade screens write them.
#include "progression/HeroCardStats.h"

#include <cmath>

#include <fmt/format.h>

#include "heroes/HeroStatSO.h"
#include "progression/HeroCardSO.h"

namespace game {

// Copies a card's numbers into a snapshot and formats them for display. A snapshot taken before a
// level-up keeps the old values, so its texts can be paired with the new ones in Change. A card
// without a hero stat keeps zeros for the battle numbers.
HeroCardStats HeroCardStats::Of(const HeroCardSO& card) {
    HeroCardStats stats;
    stats.level = card.GetLevel();
    if (const HeroStatSO* stat = card.GetHeroStat()) {
        stats.damage = stat->GetDamage();
        stats.fireRate = stat->fireRate;
        stats.gridSize = stat->GetGridSize();
    }
    return stats;
}

std::string HeroCardStats::LevelText() const { return fmt::format("Level {}", level); }

std::string HeroCardStats::FireRateText() const { return Number(fireRate) + "/sec"; }

std::string HeroCardStats::Number(float value) {
    if (!std::isfinite(value)) return "-";
    // 12.06 becomes 12.1, while 17.96 becomes 18 and is written without a decimal.
    const float tenths = std::round(value * 10.0f) / 10.0f;
    if (tenths == std::round(tenths)) return fmt::format("{:.0f}", tenths);
    return fmt::format("{:.1f}", tenths);
}

std::string HeroCardStats::Change(const std::string& before, const std::string& after) {
    // Compares the written texts, so 12.01 and 12.04 both read "12" and show no arrow.
    if (before == after) return after;
    return before + " \u2192 " + after;
}

}  // namespace game
