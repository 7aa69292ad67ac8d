// The references a component needs, declared by the component and checked once when a scene is built.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"

namespace engine {

class Component;
class Scene;

// Readable class name of a type: "game::DragManager" → "DragManager".
std::string ReadableTypeName(const std::type_info& type);

// Collects what one component declares in Component::DeclareWiring. A required field that reads as
// empty (a null pointer, an empty or emptied Ref<T>) is noted as missing; an optional one is only
// declared, so a reader sees that working without it is intended.
class Wiring {
public:
    // Whether a collaborator of each type is in the loaded scenes, found once for all the components
    // of one check (declaring wiring changes nothing, so the answer holds for the whole check).
    using SceneLookups = std::unordered_map<std::type_index, bool>;

    explicit Wiring(bool created = true, SceneLookups* lookups = nullptr) : created_(created), lookups_(lookups) {}

    template <class R>
    void Required(std::string_view field, const R& reference) {
        if (!static_cast<bool>(reference)) missing_.emplace_back(field);
    }
    // Required too, but filled by the component itself when it is created (from its children or
    // parents), so checked only once it has been.
    template <class R>
    void RequiredFound(std::string_view field, const R& reference) {
        if (created_) Required(field, reference);
    }
    // A value that must differ from its "none" value (a sound tag, an id).
    template <class V>
    void Required(std::string_view field, const V& value, const V& none) {
        if (value == none) missing_.emplace_back(field);
    }
    template <class R>
    void Optional(std::string_view /*field*/, const R& /*reference*/) {}
    // A list that must hold at least `count` entries, each of them set.
    template <class List>
    void RequiredEach(std::string_view field, const List& list, size_t count = 1) {
        size_t total = 0, set = 0;
        for (const auto& entry : list) {
            ++total;
            set += static_cast<bool>(entry) ? 1 : 0;
        }
        if (set < count || set < total) missing_.emplace_back(field);
    }
    template <class List>
    void RequiredFoundEach(std::string_view field, const List& list, size_t count = 1) {
        if (created_) RequiredEach(field, list, count);
    }
    // A collaborator the component looks up in the loaded scenes (inactive objects included); it is
    // reported under the collaborator's class name.
    template <class T>
    void RequiredInScene() {
        bool found;
        if (lookups_) {
            const auto [it, first] = lookups_->try_emplace(std::type_index(typeid(T)), false);
            if (first) it->second = Engine::Current().FindObjectOfType<T>(true) != nullptr;
            found = it->second;
        } else {
            found = Engine::Current().FindObjectOfType<T>(true) != nullptr;
        }
        if (!found) missing_.push_back(ReadableTypeName(typeid(T)));
    }

    // A component expected on `object` or below it (inactive ones included), reported under its
    // class name.
    template <class T>
    void RequiredBelow(const GameObject& object) {
        if (!object.GetComponentInChildren<T>(true)) missing_.push_back(ReadableTypeName(typeid(T)));
    }

    const std::vector<std::string>& missing() const { return missing_; }

private:
    bool created_;
    SceneLookups* lookups_;
    std::vector<std::string> missing_;
};

// The path of an object from its root, "Battle/HeroBoard/DragManager".
std::string ObjectPath(const GameObject& object);

// Checks every component of the scene (inactive ones included) and returns one line per missing
// field: "scene: object path: Component.field is required" (objects of one path, such as pooled
// copies, share their lines).
std::vector<std::string> CheckWiring(const Scene& scene);

}  // namespace engine
