// Per-type singleton base of every manager: the first one created holds `instance`, later ones
// destroy their own scene object.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "foundation/Logger.h"

namespace game {

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    // Reads as empty once the held manager's object is destroyed (e.g. with its scene), so the
    // next manager of this type takes the slot.
    static inline engine::Ref<T> instance;

    static T* Instance() { return instance.Get(); }

protected:
    // Derived managers call this first from their own OnCreate, then return if IsStray().
    void OnCreate() override {
        T* self = static_cast<T*>(this);
        T* held = instance.Get();
        if (held && held != self) {
            Logger::Log("Duplicate singleton found for " + held->gameObject().name() +
                            ". Destroying this: " + gameObject().name(),
                        Logger::LogLevel::Warning);
            engine::Destroy(&gameObject());
            return;
        }
        instance = self;
    }

    bool IsStray() const { return instance.Get() != static_cast<const T*>(this); }
};

}  // namespace game
