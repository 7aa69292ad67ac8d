// Grid placement.
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sizes and places a grid of equal cells. CalculateLayoutInput tells the parent how much room the
// grid asks for on an axis, and SetLayout turns the actual rectangle into column and row counts
// and positions the children. The horizontal calculation has to come first, because the base class
// refreshes children_ there, and the vertical one reads the width that horizontal placement has
// settled. CeilDiv counts the lines needed for a number of cells, so 7 cells at 3 per line give 3
// lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::CalculateLayoutInput(Axis axis) {
    LayoutGroup::CalculateLayoutInput(axis);
    const int count = static_cast<int>(children_.size());
    if (axis == Axis::Horizontal) {
        int minColumns = 0, preferredColumns = 0;
        if (constraint_ == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = constraintCount_;
        } else if (constraint_ == GridConstraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, constraintCount_);
        } else {
            minColumns = 1;
            // Flexible grids prefer a roughly square shape: 10 children give ceil(3.16) = 4
            // columns, while the minimum stays at one column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        const float padding = static_cast<float>(this->padding().horizontal());
        // Each column brings one gap with it, so the last gap is taken off again: padding 20 and 3
        // columns of 100 with spacing 10 give 20 + 330 - 10 = 340.
        SetLayoutInputForAxis(padding + (cellSize_.x + spacing_.x) * static_cast<float>(minColumns) - spacing_.x,
                              padding + (cellSize_.x + spacing_.x) * static_cast<float>(preferredColumns) - spacing_.x,
                              -1.0f, 0);
        return;
    }
    int minRows = 0;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        const float step = cellSize_.x + spacing_.x;
        // n cells have only n - 1 gaps, hence the one extra spacing: width 320 without padding,
        // cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from rounding
        // down to 2.
        const float fit = (rectSize(0) - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) / step;
        // The negated comparison is also true for NaN, so neither NaN nor a huge quotient reaches
        // the int conversion. The result is at least 1 even without children.
        const int columns = step <= 0 || !(fit < static_cast<float>(count)) ? std::max(count, 1)
                                                                           : std::max(1, static_cast<int>(std::floor(fit)));
        minRows = CeilDiv(count, columns);
    }
    const float space =
        static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    // Minimum and preferred height are equal, since the row count follows from a width that is
    // already known.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayout(Axis axis) {
    // The horizontal pass places the columns so that cells know their width for their own
    // layout; the vertical pass places both axes again, now that the height is known too.
    const bool vertical = axis == Axis::Vertical;
    const int count = static_cast<int>(children_.size());
    // The clamps below need an upper bound of at least 1, which an empty grid could not give.
    if (count == 0) return;
    const float width = rectSize(0), height = rectSize(1);
    int cellsX = 1, cellsY = 1;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        cellsX = constraintCount_;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        // How many cells fit; at most one per child, so huge or degenerate sizes stay in range.
        auto fit = [count](float space, float padding, float cell, float gap) {
            const float n = (space - padding + gap + 0.001f) / (cell + gap);
            if (cell + gap <= 0 || !(n < static_cast<float>(count))) return count;
            return std::max(1, static_cast<int>(std::floor(n)));
        };
        cellsX = fit(width, static_cast<float>(padding().horizontal()), cellSize_.x, spacing_.x);
        cellsY = fit(height, static_cast<float>(padding().vertical()), cellSize_.y, spacing_.y);
    }

    // Relies on the order of GridCorner: the remainder selects right and the quotient selects
    // lower, so LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == GridAxis::Horizontal) {
        cellsPerMainAxis = cellsX;
        // Only occupied columns count towards the aligned block: 2 children in a 3-column grid are
        // aligned as 2 columns.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, cellsPerMainAxis));
    }
    const glm::vec2 required(static_cast<float>(actualX) * cellSize_.x + static_cast<float>(actualX - 1) * spacing_.x,
                             static_cast<float>(actualY) * cellSize_.y + static_cast<float>(actualY - 1) * spacing_.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));

    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis_ == GridAxis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Starting from the right mirrors the column within the occupied block: of 3 columns, 0
        // becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *children_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x), cellSize_.x);
        if (vertical) SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y), cellSize_.y);
    }
}

}  // namespace engine
