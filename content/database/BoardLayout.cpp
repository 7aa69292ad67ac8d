// The hero board's ground layout and the path's overlap test.
#include "content/database/BoardLayout.h"

#include <cmath>

namespace game {

namespace {

// Rounding slack: strips that only touch a rectangle's edge stay apart.
constexpr float TOUCH_SLACK = 1e-3f;

glm::vec2 Ground(glm::vec3 p) { return {p.x, p.z}; }

}  // namespace

std::vector<GroundCell> BoardCells() {
    std::vector<GroundCell> cells;
    for (const GridPlacement* grid : {&BATTLE_GRID_PLACEMENT, &BACKPACK_PLACEMENT, &ERASER_PLACEMENT}) {
        // Half the grid's own cell size, not the spacing: the eraser's single 4-wide cell at (6.5,
        // -5) covers x 4.5 to 8.5 and z -7 to -3.
        const glm::vec2 half(grid->cellSize * 0.5f);
        for (int row = 0; row < grid->size.y; ++row)
            for (int column = 0; column < grid->size.x; ++column) {
                // Rows step towards -z. For the battle grid, column 4 of row 1 is centred at (-5 +
                // 8, 6.75 - 2) = (3, 4.75), so it covers x 2 to 4 and z 3.75 to 5.75.
                const glm::vec2 centre = Ground(grid->origin) + glm::vec2(GRID_CELL_SIZE * static_cast<float>(column),
                                                                          -GRID_CELL_SIZE * static_cast<float>(row));
                cells.push_back({grid->name, {centre - half, centre + half}});
            }
    }
    return cells;
}

bool Overlap(const GroundRect& a, const GroundRect& b) {
    // Both axes must intersect by more than the slack; neighbouring cells that share an edge do
    // not overlap.
    return a.lo.x < b.hi.x - TOUCH_SLACK && b.lo.x < a.hi.x - TOUCH_SLACK && a.lo.y < b.hi.y - TOUCH_SLACK &&
           b.lo.y < a.hi.y - TOUCH_SLACK;
}

float SceneryRadius(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Tree: return 0.9f;
        case SceneryKind::Pine: return 0.7f;
        case SceneryKind::Rock: return 0.6f;
        case SceneryKind::Bush: return 0.5f;
    }
    return 1.0f;
}

GroundRect SceneryFootprint(const SceneryItem& item) {
    // The scale widens the square evenly: a Rock at scale 2 has half side 1.2 and covers 2.4 by
    // 2.4.
    const glm::vec2 half(SceneryRadius(item.kind) * item.scale);
    return {item.position - half, item.position + half};
}

GroundRect CastleFootprint(glm::vec3 castle) {
    // The keep and its towers stand behind the gate, which faces +z.
    return {Ground(castle) + glm::vec2(-2.3f, -2.2f), Ground(castle) + glm::vec2(2.3f, 0.0f)};
}

bool LegCovers(glm::vec2 a, glm::vec2 b, const GroundRect& rect) {
    // Separating axes of two rectangles: the ground's x and z, and the strip's length and width.
    const float length = glm::length(b - a);
    // Two equal points give no direction, and the division below would yield NaN. Such a leg
    // covers nothing.
    if (length <= 0.0f) return false;
    const glm::vec2 along = (b - a) / length;
    const glm::vec2 across(-along.y, along.x);
    // Half a width is added at each end: a leg 4 long gives a half length of (4 + 1.4) / 2 = 2.7.
    const glm::vec2 stripHalf((length + PATH_WIDTH) * 0.5f, PATH_WIDTH * 0.5f);
    const glm::vec2 rectHalf = (rect.hi - rect.lo) * 0.5f;
    const glm::vec2 offset = (a + b) * 0.5f - (rect.lo + rect.hi) * 0.5f;
    const auto apart = [&](glm::vec2 axis) {
        const float strip = stripHalf.x * std::abs(glm::dot(along, axis)) + stripHalf.y * std::abs(glm::dot(across, axis));
        const float box = rectHalf.x * std::abs(axis.x) + rectHalf.y * std::abs(axis.y);
        // The shapes are apart on this axis when their centres lie at least as far from each other
        // as the two projected half extents together, less the slack.
        return std::abs(glm::dot(offset, axis)) >= strip + box - TOUCH_SLACK;
    };
    // One separating axis is enough to prove the shapes are apart.
    return !(apart({1.0f, 0.0f}) || apart({0.0f, 1.0f}) || apart(along) || apart(across));
}

int FirstLegCovering(std::span<const glm::vec3> path, const GroundRect& rect) {
    // Leg i joins points i and i + 1. Writing the test as i + 1 < size keeps an empty path from
    // wrapping the unsigned size.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (LegCovers(Ground(path[i]), Ground(path[i + 1]), rect)) return static_cast<int>(i);
    return -1;
}

}  // namespace game
