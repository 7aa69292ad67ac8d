// Sizes its own rectangle to the minimum or preferred size of its content (text, a layout group).
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public UiBehaviour {
public:
    FitMode horizontalFit() const { return fit_[0]; }
    FitMode verticalFit() const { return fit_[1]; }
    void SetHorizontalFit(FitMode mode);
    void SetVerticalFit(FitMode mode);

    // Called by the layout pass, before the object's own layout group places its children.
    void SetLayout(Axis axis);

protected:
    void AttachToRect(RectTransform& rect, bool attach) override;

private:
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
