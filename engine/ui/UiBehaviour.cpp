// Interface component base.
#include "engine/ui/UiBehaviour.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

// Finds the object's RectTransform once at creation, caches it and lets the subclass claim its
// slot through AttachToRect; destruction undoes this and requests layout. Without a cached
// pointer, rectTransform() falls back to the cast here, which yields nullptr for a plain
// Transform.
RectTransform* UiBehaviour::FindRectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void WarnSecondComponent(const GameObject& object, const char* kind) {
    Log::Warning(std::string("'") + object.name() + "' has a second " + kind + "; only the last one takes part");
}

void UiBehaviour::OnCreate() {
    RectTransform* rect = rectTransform();
    if (!rect) {
        Log::Error("interface component on '" + gameObject().name() +
                   "', which has a plain Transform: create the object with CreateUiObject");
        return;
    }
    rect_ = rect;
    AttachToRect(*rect, true);
}

void UiBehaviour::OnDestroy() {
    // Emptying rect_ first makes a repeated call return early, so the detach runs once.
    RectTransform* rect = std::exchange(rect_, nullptr);
    if (!rect) return;
    AttachToRect(*rect, false);
    rect->MarkLayoutDirty();
}

}  // namespace engine
