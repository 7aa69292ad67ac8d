// Components: the behaviour attached to a GameObject, with the lifecycle hooks the engine calls.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

// Hooks, all empty by default, in the order the engine calls them:
//   OnCreate   once, when the object is created (or its scene built) if active in the hierarchy,
//              otherwise when it first becomes active; always before OnEnable.
//   OnEnable / OnDisable  when the component becomes enabled and active in the hierarchy / stops being.
//   OnStart    once, before the first OnUpdate, after the OnCreate of everything created with it.
//   OnUpdate, OnLateUpdate every frame; OnPhysicsStep every fixed step (none at time scale 0).
//   OnDestroy  at end-of-frame destruction (only for components that got OnCreate).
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
    // The empty defaults of the three per-frame hooks note that they are not overridden, so the
    // engine stops calling them (and drops a component with none of them from its frame list).
    // An override must therefore never call these base versions.
    virtual void OnUpdate() { skippedHooks_ |= SKIP_UPDATE; }
    virtual void OnLateUpdate() { skippedHooks_ |= SKIP_LATE_UPDATE; }
    virtual void OnPhysicsStep() { skippedHooks_ |= SKIP_PHYSICS_STEP; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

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
    static constexpr uint8_t SKIP_UPDATE = 1, SKIP_LATE_UPDATE = 2, SKIP_PHYSICS_STEP = 4, SKIP_ALL = 7;
    uint8_t skippedHooks_ = 0;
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
