// A grid of equal cells, filled row by row (or column by column) from a chosen corner.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : uint8_t { Horizontal, Vertical };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

// Every child gets cellSize. With Flexible, as many columns fit as the width allows; with a fixed
// count, constraintCount columns (or rows). The block of cells is aligned by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 size) { SetProperty(cellSize_, size); }
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 spacing) { SetProperty(spacing_, spacing); }
    GridCorner startCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner corner) { SetProperty(startCorner_, corner); }
    GridAxis startAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis axis) { SetProperty(startAxis_, axis); }
    GridConstraint constraint() const { return constraint_; }
    void SetConstraint(GridConstraint constraint) { SetProperty(constraint_, constraint); }
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count) { SetProperty(constraintCount_, count < 1 ? 1 : count); }

    float flexibleSize(Axis) const override { return -1.0f; }

protected:
    void CalculateLayoutInput(Axis axis) override;
    void SetLayout(Axis axis) override;

private:
    glm::vec2 cellSize_{100.0f};
    glm::vec2 spacing_{0.0f};
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
