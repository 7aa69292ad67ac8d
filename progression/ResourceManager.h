// The scene's lookup from currency to the controller that owns it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "foundation/MonoSingleton.h"
#include "progression/ResourceController.h"
#include "progression/ResourceType.h"

namespace game {

class ResourceManager : public MonoSingleton<ResourceManager> {
public:
    // Every controller under the manager's object, inactive ones included, in hierarchy order.
    std::vector<engine::Ref<ResourceController>> resourceControllers;
    // By currency; of two controllers of one type the later in hierarchy order wins.
    std::unordered_map<ResourceType, engine::Ref<ResourceController>> resourceDict;

    void OnCreate() override;

    // The scene's controller of that currency; empty (and an error logged) when the scene has
    // none, a content error: the caller abandons its operation.
    ResourceController* GetResource(ResourceType resourceType) const;
    // The currency's icon sprite; empty when the scene has no controller of it.
    std::string GetResourceSprite(ResourceType resourceType) const;
};

}  // namespace game
