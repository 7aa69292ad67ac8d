// Components: the behaviour attached to a GameObject, with the lifecycle hooks the engine calls.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class Wiring;

// Hooks, all empty by default, in the order the engine calls them:
//   OnCreate   once, when the object is created (or its scene built) if active in the hierarchy,
//              otherwise when it first becomes active; always before OnEnable.
//   OnEnable / OnDisable  when the component becomes enabled and active in the hierarchy / stops being.
//   OnStart    once, before the first OnUpdate, after the OnCreate of everything created with it.
//   OnUpdate, OnLateUpdate every frame; OnPhysicsStep every fixed step (none at time scale 0).
//   OnDestroy  at end-of-frame destruction (only for components that got OnCreate).
// The engine calls a per-frame hook only when the class given to GameObject::AddComponent (or one of
// its bases) overrides it, so an override may call the base version; a component without any of
// them never enters the frame list. Overrides of the per-frame hooks are public, so the type can tell.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    // Active in the hierarchy and, for a Behaviour, enabled.
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return destroyPending_; }
    bool HasStarted() const { return started_; }
    bool HasCreated() const { return created_; }

    template <class T>
    T* GetComponent() const;

    // Routines run on this component: they stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // The references, templates and scene collaborators this component needs, declared with
    // w.Required(...) / w.Optional(...) / w.RequiredInScene<T>(); checked once per scene build.
    virtual void DeclareWiring(Wiring& /*w*/) const {}

    // Which per-frame hooks a class overrides, worked out from its type at compile time.
    enum FrameHook : uint8_t { UPDATE = 1, LATE_UPDATE = 2, PHYSICS_STEP = 4 };
    template <class T>
    static constexpr uint8_t FrameHooksOf() {
        using Hook = void (Component::*)();
        return (std::is_same_v<decltype(&T::OnUpdate), Hook> ? 0 : UPDATE) |
               (std::is_same_v<decltype(&T::OnLateUpdate), Hook> ? 0 : LATE_UPDATE) |
               (std::is_same_v<decltype(&T::OnPhysicsStep), Hook> ? 0 : PHYSICS_STEP);
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend class Scene;
    friend class Transform;

    bool EnabledFlag() const;
    // Lifecycle driving, used by GameObject and Engine.
    void RunCreate();
    void RunEnable();
    void RunDisable();

    GameObject* gameObject_ = nullptr;
    int updateIndex_ = -1;  // position in the engine's update list, -1 when not listed
    bool isBehaviour_ = false;
    bool receivesFrameHooks_ = true;  // false for transforms: they never update, start or step
    uint8_t frameHooks_ = 0;  // FrameHook bits, set by GameObject::AddComponent
    bool created_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

// A component that can be switched on and off on its own.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

protected:
    Behaviour() { isBehaviour_ = true; }

private:
    friend class Component;
    bool enabled_ = true;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace engine
