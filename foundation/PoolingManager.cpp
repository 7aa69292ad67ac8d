// Pools of the scene.
#include "foundation/PoolingManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace game {

// Builds the scene's pools from the content lists and routes requests to them, keyed by recipe
// address. The surviving manager first becomes a root object, then creates the listed pools.
// RequestBase serves the typed Request templates and creates a missing pool on demand.
void PoolingManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (IsStray()) return;
    transform().SetParent(nullptr);
    transform().SetAsFirstSibling();
    recipePoolDict.clear();
    for (const PoolRecipe* recipe : poolRecipes)
        if (recipe) CreatePool(*recipe, nullptr);
    // Runs second, so a recipe in both lists keeps the pool made without a given parent, and this
    // entry is skipped with a warning.
    for (const ParentRecipePair& pair : parentedRecipes)
        if (pair.recipe) CreatePool(*pair.recipe, pair.parent.Get());
}

void PoolingManager::CreatePool(const PoolRecipe& recipe, engine::Transform* poolableParent) {
    if (HasPool(recipe)) {
        engine::Log::Warning("PoolingManager | Pool for '" + recipe.name + "' already exists; skipped");
        return;
    }
    if (!poolableParent) {
        // A template named Coin gives the node Coin_Parent; without a template the recipe's name
        // is used.
        const std::string name = (recipe.poolableTemplate ? recipe.poolableTemplate->name : recipe.name) + "_Parent";
        poolableParent = &engine::CreateGameObject(name, &transform()).transform();
    }
    // Registered before the copies are made, so a copy's creation hooks can already find the pool.
    recipePoolDict[&recipe] = nullptr;
    recipePoolDict[&recipe] = Pool::Make(recipe, poolableParent);
}

bool PoolingManager::HasPool(const PoolRecipe& recipe) const { return recipePoolDict.count(&recipe) > 0; }

StandardPoolable* PoolingManager::RequestBase(const PoolRecipe* recipe,
                                              const std::function<void(StandardPoolable&)>& callback) {
    if (!recipe) {
        engine::Log::Error("PoolingManager | Request without a recipe");
        return nullptr;
    }
    auto it = recipePoolDict.find(recipe);
    // The entry is null while Pool::Make is still running for this recipe. A request arriving then
    // is refused by CreatePool with a warning, and the second check returns null.
    if (it == recipePoolDict.end() || !it->second) {
        CreatePool(*recipe, nullptr);
        it = recipePoolDict.find(recipe);
        if (it == recipePoolDict.end() || !it->second) return nullptr;
    }
    return it->second->Request(callback);
}

void PoolingManager::LogWrongType(const PoolRecipe* recipe) {
    engine::Log::Error("PoolingManager | Pool '" + (recipe ? recipe->name : std::string("?")) +
                       "' holds copies of another type than requested");
}

}  // namespace game
