// End-of-level damage per hero type.
#include "battle/LevelDamageStatsView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "battle/DamageStatistics.h"
#include "engine/GameObject.h"
#include "heroes/HeroStatSO.h"

namespace game {

// Shows or hides the statistics view and rebuilds its text from DamageStatistics on opening.
// Button, creation and re-enabling all go through SetShown(), which keeps flag, view and caption
// in step. Nothing updates the figures while the view stays open.
void LevelDamageStatsView::OnCreate() {
    if (engine::Button* b = statsButton.Get()) b->onClick.Subscribe<&LevelDamageStatsView::Toggle>(this);
    SetShown(false);
}

void LevelDamageStatsView::OnEnable() {
    // OnCreate hides the view for the first opening; this covers later ones.
    if (HasStarted()) SetShown(false);
}

void LevelDamageStatsView::Toggle() { SetShown(!isShown); }

void LevelDamageStatsView::SetShown(bool shown) {
    isShown = shown;
    if (engine::RectTransform* v = view.Get()) v->gameObject().SetActive(shown);
    if (engine::Text* label = buttonLabel.Get()) label->SetText(shown ? HIDE_CAPTION : SHOW_CAPTION);
    if (shown) Refresh();
}

std::string LevelDamageStatsView::RowText(const std::string& typeName, double damage, double total) {
    // A zero total gives a 0% share instead of a division by zero. For 50.5 of 100 the row reads
    // "50 (51%)": damage is floored, the share rounded.
    const double share = total > 0 ? 100.0 * damage / total : 0.0;
    // Rounded half up, as a reader expects of a percentage.
    return fmt::format("{}: {:.0f} ({}%)", typeName, std::floor(damage), std::lround(share));
}

void LevelDamageStatsView::Refresh() {
    // Once per opening of the view, so an ordinary list is fine here.
    std::vector<std::pair<double, std::string>> types;
    double total = 0;
    if (const DamageStatistics* stats = DamageStatistics::Instance()) {
        for (const DamageStatistics::TypeRow& type : stats->Types()) {
            const double damage = type.Total();
            // Written negated so that a NaN total is skipped too and cannot upset the sort.
            if (!(damage > 0)) continue;
            types.emplace_back(damage, type.heroType ? type.heroType->name : "Hero");
        }
        total = stats->TotalDamage();
    }
    std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) {
        // Equal damage falls back to the name, giving ties a fixed order.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Text* text = rows[i].Get();
        if (!text) continue;
        // Surplus rows are blanked, or they would keep text from an earlier opening; types beyond
        // the last row are left out, lowest damage first.
        if (i < types.size()) text->SetText(RowText(types[i].second, types[i].first, total));
        else text->SetText(i == 0 && types.empty() ? EMPTY_TEXT : "");
    }
    if (engine::Text* t = totalText.Get()) t->SetText(fmt::format("Total: {:.0f}", std::floor(total)));
}

}  // namespace game
