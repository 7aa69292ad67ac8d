// Duplicate dispatcher removal.
#include "foundation/EventSystemDeduplicator.h"

#include "engine/GameObject.h"
#include "engine/ui/UiInputDispatcher.h"

namespace game {

void EventSystemDeduplicator::OnStart() {
    const engine::UiInputDispatcher* own = GetComponent<engine::UiInputDispatcher>();
    if (!own) return;
    // The registry lists dispatchers in creation order: the first working one is the oldest.
    const engine::UiInputDispatcher* keeper = nullptr;
    for (const engine::UiInputDispatcher* d : engine::UiInputDispatcher::All()) {
        if (d->IsDestroyPending() || d->gameObject().IsDestroyPending() || !d->IsActiveAndEnabled()) continue;
        keeper = d;
        break;
    }
    if (keeper && keeper != own) engine::Destroy(&gameObject());
}

}  // namespace game
