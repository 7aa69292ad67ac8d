// The balance report's chart: win rate and castle hit points left per level as paired bars,
// built from the engine's interface widgets and drawn by the SDL backend offscreen into a PNG;
// and the report's two files.
#pragma once

#include <string>

#include "autoplay/BalanceReport.h"

namespace engine {
class Scene;
}

namespace game::autoplay {

// The PNG's size in pixels.
constexpr int BALANCE_CHART_WIDTH = 1440;
constexpr int BALANCE_CHART_HEIGHT = 960;

// Builds the chart into `scene`, scaled to the screen's width (a screen of the PNG's proportions).
void BuildBalanceChart(engine::Scene& scene, const BalanceReport& report);

// Draws the chart offscreen (no display needed) and writes it to `path`; empty on success, else
// what went wrong. Uses an engine of its own: call it where no other engine is current.
[[nodiscard]] std::string WriteBalanceChart(const BalanceReport& report, const std::string& path);

// Where WriteBalanceFiles put the report, and what went wrong ("" when both were written).
struct BalanceFiles {
    std::string json;
    std::string png;
    std::string error;
};

// Writes the report as `dir`/balance.json (atomically) and its chart as `dir`/balance.png;
// `dir` must exist.
[[nodiscard]] BalanceFiles WriteBalanceFiles(const BalanceReport& report, const std::string& dir);

}  // namespace game::autoplay
