// Layout passes: sizes bottom-up, then placement top-down, horizontal before vertical.
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

// Runs layout over a subtree in four walks. Calculate visits children before their parent, so a
// group combines sizes that are already up to date, while Place visits the parent first, so
// children are laid out inside a rectangle that is already set. Vertical sizes wait for horizontal
// placement because they can depend on width, as a flexible grid's row count does. An inactive
// object ends the walk for its whole subtree.
bool Active(const RectTransform& rect) { return rect.gameObject().activeInHierarchy(); }

void Calculate(RectTransform& rect, Axis axis) {
    if (!Active(rect)) return;
    for (RectTransform* child : rect.rectChildren()) Calculate(*child, axis);
    if (LayoutGroup* group = rect.layoutGroup(); group && group->IsActiveAndEnabled()) group->CalculateLayoutInput(axis);
}

void Place(RectTransform& rect, Axis axis) {
    if (!Active(rect)) return;
    // The fitter goes before the group, which reads the rectangle's size when placing children.
    if (ContentSizeFitter* fitter = rect.sizeFitter(); fitter && fitter->IsActiveAndEnabled()) fitter->SetLayout(axis);
    if (LayoutGroup* group = rect.layoutGroup(); group && group->IsActiveAndEnabled()) group->SetLayout(axis);
    for (RectTransform* child : rect.rectChildren()) Place(*child, axis);
}

}  // namespace

namespace LayoutRebuilder {

void RunPasses(RectTransform& root) {
    LayoutPassScope scope;
    Calculate(root, Axis::Horizontal);
    Place(root, Axis::Horizontal);
    Calculate(root, Axis::Vertical);
    Place(root, Axis::Vertical);
}

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (Canvas* canvas = rect.rootCanvas()) canvas->PlaceRoot();
    RunPasses(rect);
}

void MarkLayoutForRebuild(RectTransform& rect) { rect.MarkLayoutDirty(); }

}  // namespace LayoutRebuilder

}  // namespace engine
