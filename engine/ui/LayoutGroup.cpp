// Shared layout group behaviour.
#include "engine/ui/LayoutGroup.h"

#include "engine/Engine.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Holds what the layout groups share: the list of children to place, the size totals and the
// arithmetic for alignment. The horizontal CalculateLayoutInput collects the children, and the
// vertical calculation and both placements reuse that list, so it has to run first. Derived groups
// store their totals through SetLayoutInputForAxis, and a parent group reads them through the size
// getters.
void LayoutGroup::SetPadding(const RectOffset& padding) { SetProperty(padding_, padding); }
void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(childAlignment_, alignment); }

void LayoutGroup::AttachToRect(RectTransform& rect, bool attach) {
    TakeSlot(rect.layoutGroup_, this, attach, "layout group");
    UiSystem& system = Engine::Current().GetSystem<UiSystem>();
    if (attach) system.Register(*this);
    else system.Unregister(*this);
}

void LayoutGroup::CollectChildren() {
    // Cleared before the null check, so a group without a rectangle ends up with an empty list.
    children_.clear();
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    for (RectTransform* child : rect->rectChildren())
        if (LayoutUtility::TakesPartInLayout(*child)) children_.push_back(child);
}

bool LayoutGroup::LayoutChildrenChanged() const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    size_t i = 0;
    for (RectTransform* child : rect->rectChildren()) {
        if (!LayoutUtility::TakesPartInLayout(*child)) continue;
        // Comparing position by position also detects a reordering with an unchanged count.
        if (i >= children_.size() || children_[i] != child) return true;
        ++i;
    }
    // Catches children that dropped off the end, which the loop cannot notice.
    return i != children_.size();
}

void LayoutGroup::CalculateLayoutInput(Axis axis) {
    if (axis == Axis::Horizontal) CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::rectSize(int axis) const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->size()[axis] : 0.0f;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const { return AlignmentFromTop(childAlignment_)[axis]; }

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // Negative when the content is too large, so centred content then overflows evenly on both
    // sides. Size 300, content 180 and padding 10 + 10 leave 100, which centred gives a start of
    // 10 + 50 = 60.
    const float surplus = rectSize(axis) - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxis(child, axis, position, child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, position, size);
}

}  // namespace engine
