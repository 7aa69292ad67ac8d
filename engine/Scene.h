// A loaded scene: owns its objects; top-level objects are ordered (sibling index at top level).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    // The scene of objects that survive loads has build index -1.
    bool isPersistent() const { return buildIndex_ < 0; }

    const std::vector<Transform*>& rootObjects() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& CreateObjectWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent);

    // Depth-first over every object of the scene, inactive ones included, in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    GameObject* FindObject(std::string_view name) const;

    // The wiring check's findings when the scene was loaded from the build list, one
    // "scene: object path: Component.field is required" line each (also logged as errors).
    const std::vector<std::string>& wiringErrors() const { return wiringErrors_; }

private:
    friend class Engine;
    friend class Transform;
    friend class GameObject;
    friend void DontDestroyOnLoad(GameObject&);
    void AddRoot(Transform& t, int index = -1);
    void RemoveRoot(Transform& t);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<std::string> wiringErrors_;
};

// Builds the objects of a scene; runs while the engine defers creation hooks until it returns.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
