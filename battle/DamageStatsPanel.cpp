// In-battle damage panel.
#include "battle/DamageStatsPanel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "battle/DamageStatistics.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "heroes/HeroStatSO.h"

namespace game {

namespace {
// Shows the wave's top heroes as lines of text that a button opens and closes. Opening refreshes
// at once; while open, each update compares the statistics' revision with the one last shown and
// refreshes at a limited rate. Refresh records both the time and the revision that those checks
// use.
constexpr size_t MAX_ROWS = 8;
}

void DamageStatsPanel::OnCreate() {
    if (engine::Button* b = toggleButton.Get()) b->onClick.Subscribe<&DamageStatsPanel::Toggle>(this);
    // Goes through SetOpen so that the panel object, the flag and the component's updates start
    // out in agreement.
    SetOpen(false);
}

void DamageStatsPanel::Toggle() { SetOpen(!isOpen); }

void DamageStatsPanel::SetOpen(bool open) {
    isOpen = open;
    if (engine::RectTransform* p = panel.Get()) p->gameObject().SetActive(open);
    // Closed, not even an update runs.
    SetEnabled(open);
    if (open) Refresh();
}

void DamageStatsPanel::OnUpdate() {
    const DamageStatistics* stats = DamageStatistics::Instance();
    if (!stats || stats->Revision() == shownRevision) return;
    // Unscaled time keeps the panel refreshing while the game is paused or slowed. A change that
    // comes too early is not lost: shownRevision stays behind until a later update refreshes.
    if (engine::Time::unscaledTime() - lastRefresh < REFRESH_SECONDS) return;
    Refresh();
}

std::string DamageStatsPanel::RowText(const HeroStatSO* type, int mergeLevel, double damage) {
    // Merge levels count from 0 but are shown from 1. Rounding down first keeps the format from
    // rounding up: 12.7 reads 12, not 13.
    return fmt::format("{} Lv {}: {:.0f}", type ? type->name : "Hero", mergeLevel + 1, std::floor(damage));
}

void DamageStatsPanel::Refresh() {
    lastRefresh = engine::Time::unscaledTime();
    const DamageStatistics* stats = DamageStatistics::Instance();
    std::array<int, MAX_ROWS> top{};
    // Bounds the request by both the text rows and the local array; text rows past the eighth are
    // always blanked below.
    const size_t shown = std::min(rows.size(), MAX_ROWS);
    const int count = stats ? stats->TopWaveHeroes(std::span<int>(top.data(), shown)) : 0;
    shownRevision = stats ? stats->Revision() : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Text* text = rows[i].Get();
        if (!text) continue;
        // Without statistics count is 0, so this branch, which dereferences stats, is not entered.
        if (static_cast<int>(i) < count) {
            const DamageStatistics::HeroRow& row = stats->Heroes()[static_cast<size_t>(top[i])];
            text->SetText(RowText(row.heroType, row.mergeLevel, row.waveDamage));
        } else {
            text->SetText(i == 0 && count == 0 ? EMPTY_TEXT : "");
        }
    }
}

}  // namespace game
