// The sizes an object asks of layout, combined from its layout components.
#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// Combines the object's graphic, layout group and layout element (see ILayoutElement); with no
// opinion the sizes are 0. The preferred size is never below the minimum size.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, Axis axis);
float GetPreferredSize(const RectTransform& rect, Axis axis);
float GetFlexibleSize(const RectTransform& rect, Axis axis);
// All three at once (one look at the object's components), as layout groups need them.
void GetSizes(const RectTransform& rect, Axis axis, float& min, float& preferred, float& flexible);
inline float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Horizontal); }
inline float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, Axis::Vertical); }
// A child a layout group places: active, with no enabled LayoutElement that ignores layout.
bool TakesPartInLayout(const RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace engine
