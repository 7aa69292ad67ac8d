// Base of the layout groups: padding, child alignment, and the children a group places.
#pragma once

#include <vector>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// A layout pass runs per axis: every group of the tree computes its sizes bottom-up
// (CalculateLayoutInput), then every group places its children top-down (SetLayout), first
// horizontally, then vertically. A group drives its children's anchors, positions and (when it
// controls them) sizes: they are anchored to the group's top-left corner.
class LayoutGroup : public UiBehaviour, public ILayoutElement {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // The sizes this group asks of its own parent, as computed by the last pass.
    float minSize(Axis axis) const override { return totalMin_[static_cast<int>(axis)]; }
    float preferredSize(Axis axis) const override { return totalPreferred_[static_cast<int>(axis)]; }
    float flexibleSize(Axis axis) const override { return totalFlexible_[static_cast<int>(axis)]; }

    // The children placed by the last pass, in sibling order.
    const std::vector<RectTransform*>& layoutChildren() const { return children_; }
    // Whether the children that take part in layout differ from those the last pass placed
    // (an object switched on or off, added, removed or reordered).
    bool LayoutChildrenChanged() const;

    virtual void CalculateLayoutInput(Axis axis);
    virtual void SetLayout(Axis axis) = 0;

protected:
    void AttachToRect(RectTransform& rect, bool attach) override;

    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // Where content of `requiredSpaceWithoutPadding` starts on `axis` (measured from the left or
    // the top edge), given the alignment and padding.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float rectSize(int axis) const;
    // Places a child `position` from the left (axis 0) or top (axis 1) edge, with or without a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position);
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        MarkLayoutDirty();
    }

    std::vector<RectTransform*> children_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    glm::vec2 totalMin_{0.0f};
    glm::vec2 totalPreferred_{0.0f};
    glm::vec2 totalFlexible_{0.0f};
};

}  // namespace engine
