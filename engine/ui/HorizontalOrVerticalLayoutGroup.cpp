// Row and column placement.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

// Sizes and places children in a single row or column. CalculateLayoutInput combines the
// children's sizes into the group's own totals, and SetLayout divides the actual rectangle by
// those totals, so an axis must be calculated before it is placed. Both read children through
// GetChildSizes, which keeps totals and placement consistent. There a child whose size is not
// controlled counts with its sizeDelta as both minimum and preferred size, and forced expansion
// raises its flexible size to at least 1.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    if (!control_[axis]) {
        min = preferred = child.sizeDelta()[axis];
        flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, static_cast<Axis>(axis), min, preferred, flexible);
    }
    if (expand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(Axis axisEnum) {
    LayoutGroup::CalculateLayoutInput(axisEnum);
    const int axis = static_cast<int>(axisEnum);
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.0f;
    // True when `axis` crosses the direction of the line: height for a row, width for a column.
    const bool alongOtherAxis = vertical_ != (axis == 1);
    for (const RectTransform* child : children_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the line the largest child decides, whereas along it the sizes add up.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !children_.empty()) {
        // The loop added a gap after each child, including the last: three children of 50 with
        // spacing 10 come to 180, corrected to 170.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // Keeps the divisor in SetLayout's interpolation from going negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(Axis axisEnum) {
    const int axis = static_cast<int>(axisEnum);
    const float size = rectSize(axis);
    const float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool alongOtherAxis = vertical_ != (axis == 1);
    const float alignment = GetAlignmentOnAxis(axis);

    if (alongOtherAxis) {
        const float innerSize = size - pad;
        for (RectTransform* child : children_) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, min, preferred, flexible);
            // A child fills the inner space up to its preferred size, or without that limit when
            // flexible, but never gets less than its minimum. With inner space 80, minimum 20 and
            // preferred 50 it gets 50, or 80 if flexible.
            const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside its slot: slot 80, child 50
                // and alignment 0.5 shift it by 15.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? padding().left : padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Alignment matters only if no child can absorb the surplus. The padding is subtracted
        // because GetStartOffset adds it back.
        if (GetTotalFlexibleSize(axis) == 0) position = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
        else if (GetTotalFlexibleSize(axis) > 0) flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // 0 gives children their minimum and 1 their preferred size: totals of 100 and 200 in a size
    // of 150 give 0.5. Equal totals are skipped to avoid dividing by zero.
    float minToPreferred = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minToPreferred = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                                    0.0f, 1.0f);
    for (RectTransform* child : children_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        position += childSize + spacing_;
    }
}

}  // namespace engine
