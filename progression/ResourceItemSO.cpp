// Currency items.
#include "progression/ResourceItemSO.h"

#include "battle/WaveManager.h"
#include "engine/Log.h"
#include "interface/CameraManager.h"
#include "progression/ResourceManager.h"

namespace game {

// Adds currency to the balance directly and, outside a battle, sprays icons that carry 0, so the
// amount given does not depend on their flight.
Item ResourceItemSO::AddToInventory(int amount) {
    ResourceManager* manager = ResourceManager::Instance();
    ResourceController* controller = manager ? manager->GetResource(resourceType) : nullptr;
    if (!controller) {
        // GetResource already logs a missing currency, so only a missing manager is reported here.
        if (!manager) engine::Log::Error("ResourceItemSO | No ResourceManager in this scene; " + itemName + " is not given");
        return {this, 0};
    }
    controller->AddResource(amount, true);
    if (!WaveManager::Instance())
        controller->AddScatteredResource(0, CameraManager::GetPositionForResourceScatter(), SCATTER_ICON_COUNT, 1.0f, {});
    return {this, amount};
}

}  // namespace game
