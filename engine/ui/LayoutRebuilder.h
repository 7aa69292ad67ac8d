// Runs the layout passes of an interface subtree now, or asks for them before the next draw.
#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

namespace LayoutRebuilder {
// Computes and applies the layout of `rect` and everything below it at once (after placing its
// root canvas for the current screen), e.g. before reading a laid-out child's position.
void ForceRebuildLayoutImmediate(RectTransform& rect);
// The layout of `rect`'s canvas runs before the next draw (and before the next touch hit test).
void MarkLayoutForRebuild(RectTransform& rect);
// The four passes over a subtree, without placing the canvas (used by the canvas update).
void RunPasses(RectTransform& root);
}  // namespace LayoutRebuilder

}  // namespace engine
