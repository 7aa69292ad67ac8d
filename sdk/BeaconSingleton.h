// Base of the SDK components that create themselves: the first access of Instance() makes a scene
// object named "<Type> (singleton)" that survives scene loads, with the component on it. T names
// itself with `static constexpr const char* SINGLETON_NAME`.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace beacon {

template <class T>
class BeaconSingleton : public engine::Behaviour {
public:
    // Creates the component on first access (needs a current engine); the same one afterwards
    // until its object is destroyed.
    static T& Instance() {
        if (T* held = instance_.Get()) return *held;
        return CreateSingleton();
    }
    static T* InstanceIfCreated() { return instance_.Get(); }
    static bool Exists() { return static_cast<bool>(instance_); }

protected:
    // The only virtual of the base: runs when the component is created.
    virtual void AwakeImpl() {}

    void OnCreate() override {
        if (!instance_) instance_ = static_cast<T*>(this);
        AwakeImpl();
    }

private:
    static T& CreateSingleton() {
        engine::Engine& engine = engine::Engine::Current();
        engine::GameObject& object = engine.persistentScene().CreateObject(std::string(T::SINGLETON_NAME) + " (singleton)");
        engine::DontDestroyOnLoad(object);
        return object.AddComponent<T>();
    }

    static inline engine::Ref<T> instance_;
};

}  // namespace beacon
