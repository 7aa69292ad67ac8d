// Scene ownership of objects and the ordered list of top-level objects.
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

// Owns a scene's objects and keeps their order apart from their ownership: objects_ has no
// meaningful order, while roots_ and each transform's children give the hierarchy order that
// ForEachObject walks. CreateObjectWith builds an object, hands it to a scene through Adopt and
// links it under a parent or into roots_. Release and Adopt move ownership between scenes by way
// of sceneSlot_, the object's index in objects_.
Scene::~Scene() {
    // Children before parents is not needed: objects hold no owning links to each other.
    objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    return CreateObjectWith(std::make_unique<Transform>(), std::move(name), parent);
}

GameObject& Scene::CreateObjectWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), *this));
    GameObject& object = *owned;
    Adopt(std::move(owned));
    transform->gameObject_ = &object;
    // The raw pointer is taken before the next line moves ownership into components_.
    object.transform_ = transform.get();
    object.components_.push_back(std::move(transform));
    object.transform_->created_ = true;
    if (parent) {
        if (&parent->gameObject().scene() != this) {
            // Created straight under an object of another scene: belongs to that scene.
            parent->gameObject().scene().Adopt(Release(object));
            // Adopt sets only the slot, so the object's link to its scene has to be updated here.
            object.scene_ = &parent->gameObject().scene();
        }
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
        object.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
        parent->OnHierarchyChanged();
    } else {
        AddRoot(*object.transform_);
    }
    if (engine.IsBuilding()) engine.NoteCreatedDuringBuild(object);
    return object;
}

void Scene::AddRoot(Transform& t, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(&t);
    else roots_.insert(roots_.begin() + index, &t);
}

void Scene::RemoveRoot(Transform& t) { std::erase(roots_, &t); }

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    const size_t slot = object.sceneSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // The last object fills the gap, so nothing is shifted: releasing slot 1 of 5 moves the object
    // in slot 4 to slot 1.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

namespace {
void VisitDepthFirst(Transform& t, const std::function<void(GameObject&)>& visit) {
    visit(t.gameObject());
    // The size is read again each turn, so children appended by visit are reached too; t itself
    // must outlive its own visit.
    for (size_t i = 0; i < t.children().size(); ++i) VisitDepthFirst(*t.children()[i], visit);
}
}  // namespace

void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (size_t i = 0; i < roots_.size(); ++i) VisitDepthFirst(*roots_[i], visit);
}

GameObject* Scene::FindObject(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk cannot stop early, so this test keeps the first match in hierarchy order.
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

}  // namespace engine
