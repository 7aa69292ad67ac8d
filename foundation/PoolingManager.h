// The scene's pools, one per recipe, created at start from content and on demand.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "foundation/Pool.h"
#include "foundation/PoolRecipe.h"
#include "foundation/StandardPoolable.h"

namespace game {

struct ParentRecipePair {
    const PoolRecipe* recipe = nullptr;
    engine::Ref<engine::Transform> parent;
};

class PoolingManager : public MonoSingleton<PoolingManager> {
public:
    std::vector<const PoolRecipe*> poolRecipes;     // content: pools with their own parent node
    std::vector<ParentRecipePair> parentedRecipes;  // content: pools whose idle copies live under a node

    void OnCreate() override;

    // A recipe that already has a pool is skipped with a warning.
    void CreatePool(const PoolRecipe& recipe, engine::Transform* poolableParent);
    bool HasPool(const PoolRecipe& recipe) const;

    // An active copy of type T. A recipe without a pool gets one on demand; a missing recipe or a
    // template whose copy is not a T logs an error and returns empty.
    template <class T>
    T* Request(const PoolRecipe* recipe, const std::function<void(T&)>& beforeActivating = {}) {
        return Cast<T>(recipe, RequestBase(recipe, beforeActivating ? [&](StandardPoolable& p) {
            if (T* t = dynamic_cast<T*>(&p)) beforeActivating(*t);
        } : std::function<void(StandardPoolable&)>{}));
    }
    template <class T>
    T* Request(const PoolRecipe* recipe, const glm::vec3& position, const glm::quat& rotation) {
        cachedPos = position;
        cachedRot = rotation;
        return Cast<T>(recipe, RequestBase(recipe, [this](StandardPoolable& p) {
            p.transform().SetPositionAndRotation(cachedPos, cachedRot);
        }));
    }

    glm::vec3 cachedPos{0.0f};
    glm::quat cachedRot{1.0f, 0.0f, 0.0f, 0.0f};

private:
    StandardPoolable* RequestBase(const PoolRecipe* recipe, const std::function<void(StandardPoolable&)>& callback);
    template <class T>
    T* Cast(const PoolRecipe* recipe, StandardPoolable* p) {
        if (!p) return nullptr;
        if (T* t = dynamic_cast<T*>(p)) return t;
        LogWrongType(recipe);
        p->Dispose();
        return nullptr;
    }
    void LogWrongType(const PoolRecipe* recipe);

    std::unordered_map<const PoolRecipe*, std::shared_ptr<Pool>> recipePoolDict;
};

template <class T>
T* PoolRecipe::Request(const std::function<void(T&)>& beforeActivating) const {
    PoolingManager* manager = PoolingManager::Instance();
    return manager ? manager->Request<T>(this, beforeActivating) : nullptr;
}

template <class T>
T* PoolRecipe::Request(const glm::vec3& position, const glm::quat& rotation) const {
    PoolingManager* manager = PoolingManager::Instance();
    return manager ? manager->Request<T>(this, position, rotation) : nullptr;
}

}  // namespace game
