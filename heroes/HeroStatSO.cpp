// Hero type numbers: damage through card level, footprint and merge level; shot and special
// intervals.
#include "heroes/HeroStatSO.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "progression/HeroCardSO.h"

namespace game {

float HeroStatSO::LevelDamage(float baseDamage, float levelDamageMultiplier, int level) {
    float d = baseDamage;
    const int counted = std::min(level, MAX_COUNTED_CARD_LEVEL);
    for (int i = 1; i < counted; ++i) {
        // Once the value is infinite or NaN every further step leaves it so; stop early.
        if (!std::isfinite(d)) break;
        d = d * levelDamageMultiplier + static_cast<float>(i);
    }
    return d;
}

int HeroStatSO::GetCardLevel() const {
    if (!heroCardSO) return 1;
    // A corrupt stored level below 1 counts as the first level.
    const int level = heroCardSO->GetLevel();
    return level < 1 ? 1 : level;
}

float HeroStatSO::GetDamage(glm::ivec2 gridSize, int mergeLevel) const {
    const float d = LevelDamage(baseDamage, levelDamageMultiplier, GetCardLevel());
    const float sizeFactor = sizeDamageBonus * static_cast<float>(gridSize.x * gridSize.y - 1) + 1.0f;
    const float mergeFactor = mergeLevelDamageBonus * static_cast<float>(mergeLevel) + 1.0f;
    return d * sizeFactor * mergeFactor;
}

float HeroStatSO::GetDamage() const { return GetDamage(heroGridSize, 0); }

float HeroStatSO::GetSpecialAttackDamage(glm::ivec2 gridSize, int mergeLevel) const {
    return GetDamage(gridSize, mergeLevel) * specialAttackDamageRate;
}

float HeroStatSO::GetAttackCooldown(int mergeLevel) const {
    const float shotsPerSecond = fireRate * (mergeLevelFireRateBonus * static_cast<float>(mergeLevel) + 1.0f);
    // Zero, negative or NaN rates would give an infinite, negative or NaN interval; a negative one
    // would fire every frame. Such a hero never fires instead.
    if (!(shotsPerSecond > 0.0f)) return std::numeric_limits<float>::infinity();
    return 1.0f / shotsPerSecond;
}

float HeroStatSO::GetSpecialAttackCooldown(glm::ivec2 gridSize) const {
    // Outside 0..1 a reduction would lengthen the cooldown or flip its sign from cell to cell.
    const float reduction = std::clamp(sizeSpecialCooldownReduction, 0.0f, 1.0f);
    float c = specialAttackCooldown;
    const int n = gridSize.x * gridSize.y;
    for (int i = 1; i < n; ++i) {
        const float next = c - c * reduction;
        if (next == c) break;  // no reduction, or already 0: further cells change nothing
        c = next;
    }
    return c;
}

std::string HeroStatSO::DecimalText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void HeroStatSO::UpdatePreviews() {
    damagePreview = DecimalText(GetDamage());
    specialCooldownPreview = DecimalText(GetSpecialAttackCooldown(heroGridSize));
}

}  // namespace game
