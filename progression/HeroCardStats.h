// The numbers the upgrade screens show for a card: its level and its hero's damage (card level
// applied), shots per second and cells, read at one moment so a level-up can show before and after.
#pragma once

#include <string>

namespace game {

class HeroCardSO;

struct HeroCardStats {
    int level = 1;
    float damage = 0.0f;
    float fireRate = 0.0f;
    int gridSize = 0;

    static HeroCardStats Of(const HeroCardSO& card);

    // "Level 3".
    std::string LevelText() const;
    std::string DamageText() const { return Number(damage); }
    // "1.5/sec".
    std::string FireRateText() const;
    std::string GridSizeText() const { return std::to_string(gridSize); }

    // A statistic for a player: at most one decimal, none when it is whole ("12.1", "18").
    static std::string Number(float value);
    // "12 → 13": `before`, an arrow, `after`; only `after` when the two are the same.
    static std::string Change(const std::string& before, const std::string& after);
};

}  // namespace game
