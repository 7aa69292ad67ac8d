// Currency lookup.
#include "progression/ResourceManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

// Collects the currency controllers below its object once at creation and then answers lookups by
// currency type. Each controller is loaded before it is registered, so its balance and sprite can
// be read straight after a lookup.
void ResourceManager::OnCreate() {
    MonoSingleton::OnCreate();
    // A stray instance stops here and registers no controllers.
    if (IsStray()) return;
    std::vector<ResourceController*> found;
    gameObject().GetComponentsInChildren(found, true);
    resourceControllers.clear();
    resourceDict.clear();
    for (ResourceController* controller : found) {
        // Creation order is not fixed, and an inactive controller has not been created yet.
        controller->EnsureLoaded();
        resourceControllers.emplace_back(controller);
        resourceDict[controller->resourceType] = controller;
    }
}

ResourceController* ResourceManager::GetResource(ResourceType resourceType) const {
    auto it = resourceDict.find(resourceType);
    // An entry whose controller has been destroyed counts as missing, just like a type that was
    // never registered.
    ResourceController* controller = it != resourceDict.end() ? it->second.Get() : nullptr;
    if (!controller)
        engine::Log::Error("ResourceManager | No " + ResourceTypeName(resourceType) + " controller in this scene");
    return controller;
}

std::string ResourceManager::GetResourceSprite(ResourceType resourceType) const {
    const ResourceController* controller = GetResource(resourceType);
    return controller ? controller->iconSprite : std::string();
}

}  // namespace game
