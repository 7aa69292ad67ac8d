// Drawing the balance chart with the interface widgets, and writing the report's files.
#include "autoplay/BalanceChart.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::autoplay {

namespace {

// Layout in canvas units, half the PNG's pixels, y up from the bottom-left corner.
constexpr float WIDTH = BALANCE_CHART_WIDTH / 2.0f;
constexpr float HEIGHT = BALANCE_CHART_HEIGHT / 2.0f;
// The canvas is 720 by 480 units, so the plot runs from x 84 to 696 and from y 76 to 376: 612 wide
// and 300 high. The strip above it holds the title and legend, the one below it the level numbers
// and attempt counts.
constexpr float PLOT_LEFT = 84.0f;
constexpr float PLOT_RIGHT = WIDTH - 24.0f;
constexpr float PLOT_BOTTOM = 76.0f;
constexpr float PLOT_TOP = HEIGHT - 104.0f;

constexpr glm::vec4 BACKGROUND{0.09f, 0.10f, 0.13f, 1.0f};
constexpr glm::vec4 GRID{0.24f, 0.26f, 0.31f, 1.0f};
constexpr glm::vec4 AXIS{0.75f, 0.77f, 0.82f, 1.0f};
constexpr glm::vec4 LABEL{0.90f, 0.91f, 0.94f, 1.0f};
constexpr glm::vec4 QUIET{0.62f, 0.64f, 0.70f, 1.0f};
constexpr glm::vec4 WIN_RATE{0.36f, 0.80f, 0.42f, 1.0f};
constexpr glm::vec4 CASTLE_HP{0.38f, 0.58f, 0.95f, 1.0f};

// A rectangle placed by its bottom-left corner under the canvas.
engine::GameObject& Placed(engine::Scene& scene, engine::Transform& canvas, const char* name, engine::Rect rect) {
    engine::GameObject& o = engine::CreateUiObject(scene, name, &canvas);
    engine::RectTransform& r = *engine::GetRectTransform(o);
    // With both anchors and the pivot at the corner (0, 0), the anchored position is the
    // rectangle's own bottom-left corner and the size delta is its full size, so the callers'
    // numbers can be used as they are.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition({rect.x, rect.y});
    r.SetSizeDelta({rect.width, rect.height});
    return o;
}

void Box(engine::Scene& scene, engine::Transform& canvas, engine::Rect rect, glm::vec4 color) {
    Placed(scene, canvas, "Box", rect).AddComponent<engine::Image>().SetColor(color);
}

void Label(engine::Scene& scene, engine::Transform& canvas, engine::Rect rect, const std::string& text, int size,
           engine::TextAnchor alignment, glm::vec4 color, bool bold = false) {
    engine::Text& t = Placed(scene, canvas, "Label", rect).AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(alignment);
    t.SetColor(color);
    t.SetBold(bold);
}

// The share as a whole number without the sign, to fit over a narrow bar: 0.823 gives "82".
std::string Percent(double share) { return fmt::format("{:.0f}", share * 100.0); }

}  // namespace

void BuildBalanceChart(engine::Scene& scene, const BalanceReport& report) {
    using engine::TextAnchor;
    engine::GameObject& root = engine::CreateUiObject(scene, "BalanceChart");
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    // On a screen of the PNG's width this is 1440 / 720 = 2 pixels per unit. Only the width
    // counts, so a screen of other proportions would cut off the height or leave some of it empty.
    canvas.SetConstantScaleFactor(static_cast<float>(engine::Screen::width()) / WIDTH);
    engine::Transform& c = root.transform();
    Box(scene, c, {0, 0, WIDTH, HEIGHT}, BACKGROUND);

    const std::string seeds = report.firstSeed == report.lastSeed
                                  ? fmt::format("seed {}", report.firstSeed)
                                  : fmt::format("seeds {}-{}", report.firstSeed, report.lastSeed);
    Label(scene, c, {24, HEIGHT - 44, WIDTH - 48, 30},
          fmt::format("Level balance: the bot as a new player, {}", seeds), 20,
          TextAnchor::MiddleLeft, LABEL, true);
    // The legend, one swatch and name per series.
    const float legendY = HEIGHT - 78;
    Box(scene, c, {26, legendY + 4, 14, 14}, WIN_RATE);
    Label(scene, c, {46, legendY, 160, 22}, "win rate", 14, TextAnchor::MiddleLeft, LABEL);
    Box(scene, c, {170, legendY + 4, 14, 14}, CASTLE_HP);
    Label(scene, c, {190, legendY, 440, 22}, "castle hit points left (median of attempts, share of max)", 14,
          TextAnchor::MiddleLeft, LABEL);

    // Grid lines and the value axis, 0 to 100 %.
    const float plotHeight = PLOT_TOP - PLOT_BOTTOM;
    // Step 0 gets a label but no grid line, because the level axis is drawn there. Step 2, for
    // example, lies at 76 + 300 * 2 / 4 = 226 and reads "50 %".
    for (int step = 0; step <= 4; ++step) {
        const float y = PLOT_BOTTOM + plotHeight * static_cast<float>(step) / 4.0f;
        if (step > 0) Box(scene, c, {PLOT_LEFT, y, PLOT_RIGHT - PLOT_LEFT, 1}, GRID);
        Label(scene, c, {PLOT_LEFT - 64, y - 9, 56, 18}, fmt::format("{} %", step * 25), 13, TextAnchor::MiddleRight,
              QUIET);
    }
    Box(scene, c, {PLOT_LEFT - 2, PLOT_BOTTOM, 2, plotHeight}, AXIS);
    Box(scene, c, {PLOT_LEFT - 2, PLOT_BOTTOM - 2, PLOT_RIGHT - PLOT_LEFT + 2, 2}, AXIS);
    Label(scene, c, {4, PLOT_BOTTOM - 30, PLOT_LEFT - 12, 18}, "level", 13, TextAnchor::MiddleRight, LABEL);
    Label(scene, c, {4, PLOT_BOTTOM - 52, PLOT_LEFT - 12, 18}, "attempts", 12, TextAnchor::MiddleRight, QUIET);

    // At least one, so that a report without levels still draws its empty axes instead of dividing
    // by zero.
    const size_t count = std::max<size_t>(1, report.levels.size());
    const float group = (PLOT_RIGHT - PLOT_LEFT) / static_cast<float>(count);
    // A bar takes 36 % of its level's slot, rounded down to whole units and capped at 30. Ten
    // levels give slots of 61.2 and bars of 22, so a pair with its gap takes 48. Twenty levels
    // give slots of 30.6 and bars of 11.
    const float bar = std::min(30.0f, std::floor(group * 0.36f));
    // Numbers appear for up to 12 levels: slots of 51 give bars of 18, while 13 levels give bars
    // of 16.
    const bool valuesFit = bar >= 18.0f;  // room for a number over each bar
    for (size_t i = 0; i < report.levels.size(); ++i) {
        const LevelBalance& level = report.levels[i];
        const float centre = PLOT_LEFT + group * (static_cast<float>(i) + 0.5f);
        Label(scene, c, {centre - group / 2, PLOT_BOTTOM - 30, group, 18}, fmt::format("{}", level.level), 14,
              TextAnchor::MiddleCenter, LABEL, true);
        Label(scene, c, {centre - group / 2, PLOT_BOTTOM - 52, group, 18}, fmt::format("{}", level.attempts), 12,
              TextAnchor::MiddleCenter, QUIET);
        // A level that no seed finished keeps its number and an attempt count of 0 but gets no
        // bars, which tells it apart from a level that was always lost.
        if (level.attempts == 0) continue;
        // The two bars stand 2 units either side of the slot's centre, win rate on the left.
        const struct {
            double share;
            float x;
            glm::vec4 color;
        } bars[] = {{level.winRate, centre - bar - 2, WIN_RATE}, {level.CastleHpShare(), centre + 2, CASTLE_HP}};
        for (const auto& b : bars) {
            const float h = static_cast<float>(b.share) * plotHeight;
            // A bar under one unit high, a share below 1/300, is left out; its number is still
            // written, just above the axis.
            if (h >= 1.0f) Box(scene, c, {b.x, PLOT_BOTTOM, bar, h}, b.color);
            if (valuesFit)
                Label(scene, c, {b.x - 1, PLOT_BOTTOM + h + 2, bar + 2, 16}, Percent(b.share), 10,
                      TextAnchor::LowerCenter, LABEL);
        }
    }
}

std::string WriteBalanceChart(const BalanceReport& report, const std::string& path) {
    engine::SdlOptions options;
    options.headlessOffscreen = true;
    options.audio = false;
    options.width = BALANCE_CHART_WIDTH;
    options.height = BALANCE_CHART_HEIGHT;
    // Declared before the engine, so it is destroyed after the engine and the chart's scene.
    engine::SdlBackend backend;
    std::string error;
    // Init comes before the scene is built, because BuildBalanceChart takes its scale from the
    // screen's width.
    if (!backend.Init(options, &error)) return "cannot draw offscreen: " + error;
    engine::Engine engine;
    engine.BuildScene("BalanceChart", [&](engine::Scene& scene) { BuildBalanceChart(scene, report); });
    engine.Step(1.0 / 60.0);  // places the canvas and its layout
    backend.Draw();
    backend.Present();
    if (!backend.RenderToPng(path)) return fmt::format("cannot write '{}'", path);
    return {};
}

// The paths are filled in before anything is written, so they are set even on failure. The chart
// is tried only once the JSON is on disk; if the drawing then fails, the JSON stays and the error
// speaks of the chart alone.
BalanceFiles WriteBalanceFiles(const BalanceReport& report, const std::string& dir) {
    BalanceFiles files;
    files.json = (std::filesystem::path(dir) / "balance.json").string();
    files.png = (std::filesystem::path(dir) / "balance.png").string();
    if (const engine::IoResult written = engine::Files::WriteAtomic(files.json, report.ToJson()); !written.ok)
        files.error = fmt::format("cannot write '{}': {}", files.json, written.error);
    else if (std::string error = WriteBalanceChart(report, files.png); !error.empty())
        files.error = "cannot draw the balance chart: " + std::move(error);
    return files;
}

}  // namespace game::autoplay
