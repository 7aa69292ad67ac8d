// Layout size queries.
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

// One property's winner so far: the highest priority with an opinion, the largest value among equals.
struct Best {
    float value = 0.0f;
    // The lowest possible start lets the first opinion win at any usual priority; without one, the
    // value stays 0.
    int priority = INT_MIN;
    void Consider(float v, int p) {
        if (v < 0) return;
        // A higher priority wins even with a smaller value: 300 at priority 0 gives way to 50 at
        // priority 1.
        if (p > priority) {
            value = v;
            priority = p;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};

struct Sizes {
    Best min, preferred, flexible;
};

template <class C>
void Consider(const C* source, Axis axis, Sizes& s) {
    // A disabled component counts as absent.
    if (!source || !source->IsActiveAndEnabled()) return;
    const ILayoutElement& e = *source;
    const int p = e.layoutPriority();
    // Each property is decided separately, so an element that sets only a minimum leaves the
    // preferred size to the other components.
    s.min.Consider(e.minSize(axis), p);
    s.preferred.Consider(e.preferredSize(axis), p);
    s.flexible.Consider(e.flexibleSize(axis), p);
}

Sizes Collect(const RectTransform& rect, Axis axis) {
    Sizes s;
    // The order of these calls does not affect the result, since Best decides by priority and
    // value alone.
    Consider(rect.graphic(), axis, s);
    Consider(rect.layoutGroup(), axis, s);
    Consider(rect.layoutElement(), axis, s);
    return s;
}

}  // namespace

namespace LayoutUtility {

void GetSizes(const RectTransform& rect, Axis axis, float& min, float& preferred, float& flexible) {
    const Sizes s = Collect(rect, axis);
    min = s.min.value;
    // A minimum of 120 lifts a preferred size of 80 to 120, even if they come from different
    // components.
    preferred = s.preferred.value > min ? s.preferred.value : min;
    flexible = s.flexible.value;
}

float GetMinSize(const RectTransform& rect, Axis axis) { return Collect(rect, axis).min.value; }

float GetPreferredSize(const RectTransform& rect, Axis axis) {
    const Sizes s = Collect(rect, axis);
    return s.preferred.value > s.min.value ? s.preferred.value : s.min.value;
}

float GetFlexibleSize(const RectTransform& rect, Axis axis) { return Collect(rect, axis).flexible.value; }

bool TakesPartInLayout(const RectTransform& rect) {
    if (!rect.gameObject().activeInHierarchy()) return false;
    const LayoutElement* e = rect.layoutElement();
    // Disabling the LayoutElement brings the child back into layout, even with ignoreLayout still
    // set.
    return !(e && e->IsActiveAndEnabled() && e->ignoreLayout());
}

}  // namespace LayoutUtility

}  // namespace engine
