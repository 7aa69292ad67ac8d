// Content size fitting.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"

namespace engine {

// Resizes a rectangle to its content's minimum or preferred size, separately for each axis. The
// setters store a mode and mark the layout dirty, and SetLayout later applies it.
void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    fit_[0] = mode;
    MarkLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    fit_[1] = mode;
    MarkLayoutDirty();
}

void ContentSizeFitter::SetLayout(Axis axis) {
    RectTransform* rect = rectTransform();
    // The axis value is the index, so horizontal must be 0 and vertical 1 to match the setters.
    const FitMode mode = fit_[static_cast<int>(axis)];
    if (!rect || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::AttachToRect(RectTransform& rect, bool attach) {
    TakeSlot(rect.sizeFitter_, this, attach, "ContentSizeFitter");
}

}  // namespace engine
