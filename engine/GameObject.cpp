// Scene objects: activation, component attachment, creation and destruction requests.
#include "engine/GameObject.h"

#include <cassert>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// Component hooks start from two places here, attaching a component and a change of the hierarchy
// flag, and neither runs them while the engine is building. Creation goes through the target
// scene, and destruction is only queued with the engine. The constructor leaves transform_ null,
// and it must be set before activation or any parent or child query, which dereference it
// unchecked.
GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0..31");
    // The clamp still holds where NDEBUG removes the assert: 40 becomes 31 and -3 becomes 0.
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

size_t GameObject::ChildCount() const { return transform_->children().size(); }
// The index is not checked, so it must be below ChildCount().
GameObject* GameObject::ChildObject(size_t index) const { return &transform_->children()[index]->gameObject(); }
GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    component->gameObject_ = this;
    component->frameHooks_ = frameHooks;
    Component* c = component.get();
    components_.push_back(std::move(component));
    // On an inactive object the hooks wait until RefreshActiveInHierarchy turns it active.
    if (Engine::Current().IsBuilding() || !activeInHierarchy_ || destroyPending_) return;
    c->RunCreate();
    c->RunEnable();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent the flag stays false, so
    // no hook runs.
    RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy_ : true);
}

// Recomputes the hierarchy flag of this subtree and runs the hooks of what changed. Creation and
// enable run parent first, each object's components in order; while building, only flags change.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this flag and their own, so an unchanged value ends the walk: a child
    // with activeSelf_ false stays false when its parent turns active, and its subtree is skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!Engine::Current().IsBuilding()) {
        if (now) {
            // Every component passes RunCreate before the first RunEnable. Indexing with a fresh
            // size() survives a hook that attaches a component and reallocates the vector.
            for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunCreate();
            for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunEnable();
        } else {
            for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDisable();
        }
    }
    // Each child recomputes from the current state, so a hook above that changed things is respected.
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

// Appends parents before their children, inactive objects included, without clearing the list
// first.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_->children()) child->gameObject().CollectSubtree(out);
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
    return CreateGameObjectWith(std::make_unique<Transform>(), std::move(name), parent);
}

GameObject& CreateGameObjectWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : Engine::Current().activeScene();
    return scene.CreateObjectWith(std::move(transform), std::move(name), parent);
}

void Destroy(GameObject* object) {
    if (object) Engine::Current().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    // transform_ is a raw pointer to a component the object owns, so removing that alone would
    // leave it dangling.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy of a Transform: destroy its GameObject instead");
        return;
    }
    Engine::Current().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine& engine = Engine::Current();
    Transform* root = object.transform().root();
    if (root != &object.transform()) Log::Warning("DontDestroyOnLoad on a child object: its top-level object '" +
                                                  root->gameObject().name() + "' is kept instead");
    GameObject& top = root->gameObject();
    Scene& from = top.scene();
    Scene& to = engine.persistentScene();
    if (&from == &to) return;
    std::vector<GameObject*> subtree;
    top.CollectSubtree(subtree);
    from.RemoveRoot(*root);
    for (GameObject* o : subtree) {
        // Each object's ownership and scene_ move one by one; parent and child links stay as they
        // are.
        to.Adopt(from.Release(*o));
        o->scene_ = &to;
    }
    to.AddRoot(*root);
}

}  // namespace engine
