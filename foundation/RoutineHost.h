// The component that hosts foundation routines for the scene (the game registers its GameManager),
// so foundation code can run a routine without knowing game classes.
#pragma once

#include "engine/Component.h"

namespace game {

class RoutineHost {
public:
    static void Register(engine::Behaviour& host) { host_ = &host; }
    // Empty when no host is registered or the registered one is gone or inactive.
    static engine::Behaviour* Get() {
        engine::Behaviour* h = host_.Get();
        return h && h->IsActiveAndEnabled() ? h : nullptr;
    }

private:
    static inline engine::Ref<engine::Behaviour> host_;
};

}  // namespace game
