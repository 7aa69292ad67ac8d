// Forced layout rebuilds.
#include "interface/LayoutForcedUpdate.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void LayoutForcedUpdate::OnCreate() {
    layoutGroup = GetComponent<engine::VerticalLayoutGroup>();
    if (!layoutGroup)
        engine::Log::Error("LayoutForcedUpdate on " + gameObject().name() + " has no vertical layout group");
}

void LayoutForcedUpdate::OnUpdate() {
    engine::VerticalLayoutGroup* group = layoutGroup.Get();
    if (!group) return;
    // Changing the spacing and restoring it marks the layout dirty and leaves the spacing exact.
    const float spacing = group->spacing();
    group->SetSpacing(spacing + 1.0f);
    group->SetSpacing(spacing);
}

}  // namespace game
