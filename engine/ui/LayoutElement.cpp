// Layout element overrides.
#include "engine/ui/LayoutElement.h"

namespace engine {

// Holds one object's layout overrides and marks the layout dirty only when a value really changes,
// so repeating a setter call with the same value requests no new layout.
void LayoutElement::SetIgnoreLayout(bool on) {
    if (on == ignoreLayout_) return;
    ignoreLayout_ = on;
    MarkLayoutDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    MarkLayoutDirty();
}

void LayoutElement::Set(float& field, float v) {
    if (field == v) return;
    field = v;
    MarkLayoutDirty();
}

void LayoutElement::AttachToRect(RectTransform& rect, bool attach) {
    TakeSlot(rect.layoutElement_, this, attach, "LayoutElement");
}

}  // namespace engine
