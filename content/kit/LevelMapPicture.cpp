// Drawing a map's path with the interface's images: a strip per leg, the spawn and the castle.
#include "content/kit/LevelMapPicture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/database/BoardLayout.h"
#include "content/database/ContentDatabase.h"
#include "content/kit/InterfaceKit.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/ComfortSettings.h"
#include "progression/LevelCardPreview.h"

namespace game {

namespace {

using engine::RectTransform;
using engine::Transform;

// Builds one picture per level on the level card: a ground rectangle with the hero grid, the path,
// the spawn and the castle, and beside it a list of the enemies in that level's waves. Ground
// points go through a single projection worked out once, so grid and path keep their true places
// relative to each other and the scale is equal across levels. Pictures are made up front,
// switched off and handed to the preview in level order, so the position in its list is the
// level's index.
constexpr glm::vec2 MAP_SIZE{360.0f, 380.0f};
constexpr glm::vec2 MAP_CENTRE{215.0f, 250.0f};  // from the card's lower left corner
// The map ends at 215 + 180 = 395, which leaves a gap of 30 before the list.
constexpr float LIST_LEFT = 425.0f;
constexpr float LIST_WIDTH = 380.0f;
// Measured up from the card's lower edge; the rows step down from here.
constexpr float LIST_TOP = 470.0f;
constexpr float ROW_HEIGHT = 64.0f;
constexpr float CHIP_SIZE = 44.0f;
constexpr float CHIP_GAP = 14.0f;
constexpr int NAME_FONT = 40;
constexpr float MAP_MARGIN = 0.5f;  // ground units around the area paths may take

const glm::vec4 GRID_AREA{1.0f, 1.0f, 1.0f, 0.35f};
const glm::vec4 SPAWN_DARK{0.15f, 0.13f, 0.12f, 1.0f};
const glm::vec4 CASTLE_STONE{0.62f, 0.64f, 0.67f, 1.0f};
const glm::vec4 CASTLE_ROOF{0.75f, 0.22f, 0.19f, 1.0f};
const glm::vec4 HEADER{0.98f, 0.75f, 0.22f, 1.0f};

// Places ground points in the picture the way the board's camera shows them: looking along +z
// from behind the castle, so +x is to the right and +z is up.
struct MapProjection {
    glm::vec2 centre;  // of the ground area, x and z
    float scale;       // pixels per ground unit

    // The middle of the ground area becomes (0, 0), which matches Patch, whose positions count
    // from the middle of the map image.
    glm::vec2 operator()(glm::vec2 ground) const { return (ground - centre) * scale; }
};

MapProjection Projection() {
    const glm::vec2 lo = PATH_AREA.lo - glm::vec2(MAP_MARGIN), hi = PATH_AREA.hi + glm::vec2(MAP_MARGIN);
    const glm::vec2 span = hi - lo;
    // The smaller of the two ratios lets the whole area fit without stretching it. A span of 12 by
    // 19 units would allow 30 pixels per unit across but only 20 upwards, so 20 is used and the
    // drawing is 240 by 380.
    return {(lo + hi) * 0.5f, std::min(MAP_SIZE.x / span.x, MAP_SIZE.y / span.y)};
}

engine::Image& Patch(Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size, glm::vec4 color,
                     const std::string& sprite = {}) {
    return ui::MakeImage(parent, name, glm::vec2(0.5f), size, color, sprite, at);
}

void DrawPath(RectTransform& map, const MapSettings& settings, const EnvironmentSettings& look,
              const MapProjection& project) {
    const float width = PATH_WIDTH * project.scale;
    const std::vector<glm::vec3>& path = settings.path;
    // Written as i + 1 < size because size - 1 would wrap to a huge number on an empty path. A
    // path of n points gives n - 1 legs.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a = project({path[i].x, path[i].z}), b = project({path[i + 1].x, path[i + 1].z});
        const glm::vec2 along = b - a;
        // Half a width longer at each end, so that the strips cover the corners between them.
        engine::Image& strip =
            Patch(map, "Leg" + std::to_string(i), (a + b) * 0.5f, {glm::length(along) + width, width}, look.pathColor);
        // The strip is made lying flat and then turned about its centre to the leg's direction: a
        // leg going straight up turns it by 90 degrees. Two equal points give angle 0 and a plain
        // square of the path's width.
        strip.transform().SetLocalRotation(glm::angleAxis(std::atan2(along.y, along.x), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    // front() and back() below need at least one point. A path of a single point has no legs but
    // still gets both markers.
    if (path.empty()) return;
    Patch(map, "Spawn", project({path.front().x, path.front().z}), glm::vec2(width * 1.6f), SPAWN_DARK, "circle");
    const glm::vec2 castle = project({path.back().x, path.back().z});
    // The walls reach from 1.35 path widths below the path's end to 0.15 above it, so the castle
    // stands mostly on the near side and the path runs into its top. The roof is narrower and
    // spans 0.4 below to 0.2 above.
    Patch(map, "Castle", castle + glm::vec2(0.0f, -width * 0.6f), {width * 2.6f, width * 1.5f}, CASTLE_STONE, "rounded");
    Patch(map, "CastleRoof", castle + glm::vec2(0.0f, -width * 0.1f), {width * 1.4f, width * 0.6f}, CASTLE_ROOF,
          "rounded");
}

// The kinds of enemies a level sends, in the order they first appear.
std::vector<const EnemyKind*> EnemyKindsOf(const LevelInfo& level, const ContentDatabase& content) {
    std::vector<const EnemyKind*> kinds;
    // Without a spawner the list stays empty, and the picture shows only the header.
    if (!level.spawner) return kinds;
    // A group is matched to its kind by the recipe's address, so it must point at the recipe
    // inside the database's own kind; an equal copy would not be found. Waves sending A, B, A give
    // A, B. The pointers returned belong to the database and must not outlive it.
    for (const Wave& wave : level.spawner->waves)
        for (const EnemySpawnInfo& group : wave.enemySpawns)
            for (const auto& kind : content.enemies())
                if (group.enemyRecipe == &kind->recipe && std::find(kinds.begin(), kinds.end(), kind.get()) == kinds.end())
                    kinds.push_back(kind.get());
    return kinds;
}

void ListEnemies(RectTransform& picture, const std::vector<const EnemyKind*>& kinds) {
    // A rectangle of no size in the picture's lower left corner. Every anchor inside it falls on
    // that one point, so the list's offsets count from the corner.
    RectTransform& list = ui::MakeRect(picture, "Enemies", {0.0f, 0.0f}, glm::vec2(0.0f));
    ui::MakeLabel(list, "EnemiesHeader", "Enemies", NAME_FONT, {0.0f, 0.0f}, {LIST_WIDTH, ROW_HEIGHT},
                  {LIST_LEFT + LIST_WIDTH * 0.5f, LIST_TOP - ROW_HEIGHT * 0.5f}, engine::TextAnchor::MiddleLeft,
                  HEADER, true);
    const float nameWidth = LIST_WIDTH - CHIP_SIZE - CHIP_GAP;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const EnemyKind& kind = *kinds[i];
        // The header fills the first row, and the extra 1.5 skips it and goes to the middle of the
        // next: 374 for the first kind, 310 for the second. The sixth is at 54, the last one above
        // the card's lower edge.
        const float y = LIST_TOP - ROW_HEIGHT * (static_cast<float>(i) + 1.5f);
        ui::MakeImage(list, kind.name + "Chip", {0.0f, 0.0f}, glm::vec2(CHIP_SIZE), kind.look.color,
                      kind.type == EnemyType::Boss ? "rounded" : "circle", {LIST_LEFT + CHIP_SIZE * 0.5f, y});
        const std::string caption = kind.type == EnemyType::Boss ? kind.name + " (boss)" : kind.name;
        // A long name takes a smaller font, so that it keeps to its row with larger text too.
        const float fitting = nameWidth / (static_cast<float>(caption.size()) * engine::Text::MEASURED_CHAR_WIDTH *
                                           ComfortSettings::LARGER_TEXT_SCALE);
        // Cutting to a whole number rounds down, so the name never gets wider than estimated.
        // Short names have room to spare and stay at the normal size.
        const int font = std::min(NAME_FONT, static_cast<int>(fitting));
        ui::MakeLabel(list, kind.name + "Name", caption, font, {0.0f, 0.0f}, {nameWidth, ROW_HEIGHT},
                      {LIST_LEFT + CHIP_SIZE + CHIP_GAP + nameWidth * 0.5f, y}, engine::TextAnchor::MiddleLeft);
    }
}

}  // namespace

LevelCardPreview& BuildLevelMapPictures(engine::Transform& card, const ContentDatabase& content) {
    auto& preview = card.gameObject().AddComponent<LevelCardPreview>();
    const MapProjection project = Projection();
    const std::vector<EnvironmentSettings>& environments = content.battle().environments;
    for (size_t i = 0; i < content.levels().size(); ++i) {
        const LevelInfo& level = content.levels()[i];
        RectTransform& picture = ui::MakeFill(card, "LevelPicture" + std::to_string(i + 1));
        // A variant past the end of the list takes the last environment: with three of them,
        // variant 7 uses index 2. An empty list gives default settings, which also avoids the wrap
        // in size() - 1.
        const EnvironmentSettings look = environments.empty()
                                             ? EnvironmentSettings{}
                                             : environments[std::min(static_cast<size_t>(level.environmentVariant),
                                                                     environments.size() - 1)];
        engine::Image& ground = ui::MakeImage(picture, "Map", {0.0f, 0.0f}, MAP_SIZE, look.groundColor, "rounded",
                                              MAP_CENTRE);
        RectTransform& map = *engine::GetRectTransform(ground.gameObject());
        // Where the heroes stand: the path keeps around it.
        const GridPlacement& grid = BATTLE_GRID_PLACEMENT;
        // The origin is the centre of the first cell, so the outer corners lie half a cell further
        // out. Columns run towards +x and rows towards -z: 5 by 3 cells of size 2 reach from (-1,
        // +1) to (+9, -5) around the origin, which is 10 by 6 units.
        const glm::vec2 gridLo = project(glm::vec2(grid.origin.x, grid.origin.z) +
                                         glm::vec2(-grid.cellSize * 0.5f, grid.cellSize * 0.5f));
        const glm::vec2 gridHi = project(glm::vec2(grid.origin.x, grid.origin.z) +
                                         glm::vec2(grid.cellSize * (static_cast<float>(grid.size.x) - 0.5f),
                                                   -grid.cellSize * (static_cast<float>(grid.size.y) - 0.5f)));
        // Since +z is up in the picture, gridLo is the upper left corner and gridHi the lower
        // right. Their difference is negative in y, and abs turns it into a size.
        Patch(map, "Grid", (gridLo + gridHi) * 0.5f, glm::abs(gridHi - gridLo), GRID_AREA, "rounded");
        DrawPath(map, content.LevelMap(&level), look, project);
        ListEnemies(picture, EnemyKindsOf(level, content));
        preview.levelPictures.emplace_back(&picture.gameObject());
        // Each picture covers the same card, so they all start inactive and leave it to the
        // preview to show one.
        picture.gameObject().SetActive(false);
    }
    return preview;
}

}  // namespace game
