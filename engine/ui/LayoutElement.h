// Overrides the sizes a layout group sees for one child, or takes the child out of layout.
#pragma once

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

// Sizes below 0 are unset. Set ones win over the object's other components (priority 1 by default).
class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on);

    float minWidth() const { return min_.x; }
    float minHeight() const { return min_.y; }
    float preferredWidth() const { return preferred_.x; }
    float preferredHeight() const { return preferred_.y; }
    float flexibleWidth() const { return flexible_.x; }
    float flexibleHeight() const { return flexible_.y; }
    void SetMinWidth(float v) { Set(min_.x, v); }
    void SetMinHeight(float v) { Set(min_.y, v); }
    void SetPreferredWidth(float v) { Set(preferred_.x, v); }
    void SetPreferredHeight(float v) { Set(preferred_.y, v); }
    void SetFlexibleWidth(float v) { Set(flexible_.x, v); }
    void SetFlexibleHeight(float v) { Set(flexible_.y, v); }
    void SetLayoutPriority(int priority);

    float minSize(Axis axis) const override { return min_[static_cast<int>(axis)]; }
    float preferredSize(Axis axis) const override { return preferred_[static_cast<int>(axis)]; }
    float flexibleSize(Axis axis) const override { return flexible_[static_cast<int>(axis)]; }
    int layoutPriority() const override { return priority_; }

protected:
    void AttachToRect(RectTransform& rect, bool attach) override;

private:
    void Set(float& field, float v);

    bool ignoreLayout_ = false;
    glm::vec2 min_{-1.0f};
    glm::vec2 preferred_{-1.0f};
    glm::vec2 flexible_{-1.0f};
    int priority_ = 1;
};

}  // namespace engine
