// Grid layout: world → cell coordinates.
#include "heroes/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace game {

namespace {
// A fraction of a cell: positions computed as sums of whole cells land on borders only up to
// float error, and must not fall into the cell below.
constexpr float BORDER_TOLERANCE = 1e-4f;
constexpr float CELL_LIMIT = 1e9f;

glm::vec3 LocalToCellSpace(const glm::vec3& l, CellSwizzle swizzle) {
    switch (swizzle) {
        case CellSwizzle::XYZ: return {l.x, l.y, l.z};
        case CellSwizzle::XZY: return {l.x, l.z, l.y};
        case CellSwizzle::YXZ: return {l.y, l.x, l.z};
        case CellSwizzle::YZX: return {l.y, l.z, l.x};
        case CellSwizzle::ZXY: return {l.z, l.x, l.y};
        case CellSwizzle::ZYX: return {l.z, l.y, l.x};
    }
    return l;
}
}  // namespace

glm::ivec3 GridLayout::WorldToCell(const glm::vec3& world) const {
    const glm::vec3 v = LocalToCellSpace(transform().InverseTransformPoint(world), cellSwizzle);
    glm::ivec3 cell(0);
    for (int i = 0; i < 3; ++i) {
        if (cellSize[i] <= 0.0f) continue;
        const float c = std::floor(v[i] / cellSize[i] + BORDER_TOLERANCE);
        // Far-off or broken positions (a ray that hit nothing sensible) stay representable.
        cell[i] = std::isfinite(c) ? static_cast<int>(std::clamp(c, -CELL_LIMIT, CELL_LIMIT)) : 0;
    }
    return cell;
}

}  // namespace game
