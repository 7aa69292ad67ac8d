// Named scene objects: a layer, an active flag, a Transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class Scene;
class Transform;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnCreate/OnEnable/OnDisable of the subtree whose state changes, at once (or, while a
    // scene or template is being built, when the build finishes).
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    // Adds a component; outside a scene or template build it gets OnCreate and OnEnable at once
    // when the object is active.
    template <class T, class... CtorArgs>
    T& AddComponent(CtorArgs&&... args) {
        auto component = std::make_unique<T>(std::forward<CtorArgs>(args)...);
        T& ref = *component;
        Attach(std::move(component), T::template FrameHooksOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Searches this object and its descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Searches this object and its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    size_t ChildCount() const;
    GameObject* ChildObject(size_t index) const;
    GameObject* ParentObject() const;

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject&);
    GameObject(std::string name, Scene& scene);

    void Attach(std::unique_ptr<Component> component, uint8_t frameHooks);
    void RefreshActiveInHierarchy(bool parentActive);
    void CollectSubtree(std::vector<GameObject*>& out);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;  // index in the owning scene's object list
    Transform* transform_ = nullptr;  // also components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

// Free-standing creation into the active scene, or into the parent's scene.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
// Same, with a custom Transform type (the interface's RectTransform).
GameObject& CreateGameObjectWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent);

// Deferred to the end of the frame; the object keeps working until then.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a top-level object (and its subtree) to the scene that survives loads.
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = ChildObject(i)->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (size_t i = 0, n = ChildCount(); i < n; ++i)
        ChildObject(i)->template GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->ParentObject())
        if (T* c = o->template GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine

#include "engine/Transform.h"
