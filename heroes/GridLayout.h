// A regular layout of cells standing at its object's transform: turns world positions into
// integer cell coordinates. The grids of a board look their cells up through the one above them.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace game {

// Which local axis each cell axis runs along: XZY lays cells out in the horizontal plane, with
// cell x along local x, cell y along local z and cell z along local y.
enum class CellSwizzle : uint8_t { XYZ, XZY, YXZ, YZX, ZXY, ZYX };

class GridLayout : public engine::Component {
public:
    // Size of a cell along the cell axes (after the swizzle). An axis of size 0 or less is flat:
    // every position has coordinate 0 along it. The default is the board's: 2-unit cells in the
    // horizontal plane, flat in height, so a cell standing at any height maps like a lookup at y = 0.
    glm::vec3 cellSize{2.0f, 2.0f, 0.0f};
    CellSwizzle cellSwizzle = CellSwizzle::XZY;

    // The cell holding `world`. Cells are half-open: a point on a border belongs to the cell
    // above it, also when a rounding error leaves it a hair short of the border.
    glm::ivec3 WorldToCell(const glm::vec3& world) const;
};

}  // namespace game
