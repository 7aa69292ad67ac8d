// Where the hero board's grids and the castle lie on the ground and how wide the enemy path is:
// the board builder places them there, and the battle reader keeps every map's path and scenery
// clear of them.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "content/database/BattleSettings.h"

namespace game {

inline constexpr float PATH_WIDTH = 1.4f;
inline constexpr float GRID_CELL_SIZE = 2.0f;
inline constexpr float ERASER_CELL_SIZE = 4.0f;  // the eraser's drop area is larger than a cell

// A grid of the hero board: cell (column, row) is centred at origin + (2 column, 0, -2 row).
struct GridPlacement {
    const char* name;
    glm::vec3 origin;
    glm::ivec2 size;
    float cellSize;
};

// Five columns by two rows in front of the castle; the left column starts locked.
inline const GridPlacement BATTLE_GRID_PLACEMENT{"the battle grid", {-5.0f, 0.0f, 6.75f}, {5, 2}, GRID_CELL_SIZE};
inline const GridPlacement BACKPACK_PLACEMENT{"the backpack", {-4.0f, 0.0f, -4.0f}, {4, 2}, GRID_CELL_SIZE};
inline const GridPlacement ERASER_PLACEMENT{"the eraser", {6.5f, 0.0f, -5.0f}, {1, 1}, ERASER_CELL_SIZE};

// An axis-aligned rectangle on the ground (x, z).
struct GroundRect {
    glm::vec2 lo{0.0f};
    glm::vec2 hi{0.0f};
};

// Where path points may lie: the ground the board's camera shows between the heads-up display's
// counters at the top and the castle at the bottom.
inline const GroundRect PATH_AREA{{-9.0f, -1.0f}, {9.0f, 19.0f}};

[[nodiscard]] bool Overlap(const GroundRect& a, const GroundRect& b);

// The board's grids, each cell a rectangle, with the grid's name.
struct GroundCell {
    const char* grid;
    GroundRect rect;
};
std::vector<GroundCell> BoardCells();

// The ground the castle's model covers when it stands at `castle`.
GroundRect CastleFootprint(glm::vec3 castle);

// The ground a piece of scenery covers (its model's widest part, as a square).
GroundRect SceneryFootprint(const SceneryItem& item);
float SceneryRadius(SceneryKind kind);

// Whether the strip drawn for the path's leg from a to b (PATH_WIDTH wide, reaching half a width
// past each end so that it covers the corners) overlaps `rect`. Touching edges do not count.
bool LegCovers(glm::vec2 a, glm::vec2 b, const GroundRect& rect);

// The first leg of `path` (points on the ground: x, z) that overlaps `rect`; -1 for none.
int FirstLegCovering(std::span<const glm::vec3> path, const GroundRect& rect);

}  // namespace game
