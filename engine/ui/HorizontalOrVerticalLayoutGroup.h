// Shared algorithm of the row and column layout groups.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children are placed one after another along the main axis (left to right, or top to bottom)
// with `spacing` between them, and aligned on the other axis.
//   childControlWidth/Height: the group sets the children's sizes from their min, preferred and
//     flexible sizes; otherwise each child keeps its own size.
//   childForceExpandWidth/Height: children share any space left over (as if flexible 1).
// All four are off by default.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { SetProperty(spacing_, spacing); }
    bool childControlWidth() const { return control_[0]; }
    bool childControlHeight() const { return control_[1]; }
    bool childForceExpandWidth() const { return expand_[0]; }
    bool childForceExpandHeight() const { return expand_[1]; }
    void SetChildControlWidth(bool on) { SetProperty(control_[0], on); }
    void SetChildControlHeight(bool on) { SetProperty(control_[1], on); }
    void SetChildForceExpandWidth(bool on) { SetProperty(expand_[0], on); }
    void SetChildForceExpandHeight(bool on) { SetProperty(expand_[1], on); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void CalculateLayoutInput(Axis axis) override;
    void SetLayout(Axis axis) override;

private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    bool vertical_;
    float spacing_ = 0.0f;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
};

}  // namespace engine
