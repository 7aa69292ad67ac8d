// Lets every scene carry its own interface touch dispatcher: when scenes are combined, the newer
// dispatchers remove themselves and the oldest working one stays.
#pragma once

#include "engine/Component.h"

namespace game {

// Placed on the object that carries the UiInputDispatcher. At its first run, if another working
// dispatcher (active, enabled and not about to be destroyed) was created before this object's one,
// this whole object is destroyed at the end of the frame. Dispatchers already pending destruction
// do not count, so two deduplicators starting in the same frame leave exactly one dispatcher.
class EventSystemDeduplicator : public engine::Behaviour {
protected:
    void OnStart() override;
};

}  // namespace game
