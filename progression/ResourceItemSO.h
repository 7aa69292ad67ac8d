// An amount of one currency as an item.
#pragma once

#include "progression/ItemSO.h"
#include "progression/ResourceType.h"

namespace game {

class ResourceItemSO : public ItemSO {
public:
    // Decorative icons sprayed when the currency is given outside a battle.
    static constexpr int SCATTER_ICON_COUNT = 50;

    ResourceType resourceType = ResourceType::Gold;

    // Adds the amount to the scene's counter with its flash; outside a battle (no wave manager)
    // icons also spray from in front of the camera into the counter, carrying nothing. In a scene
    // without that currency nothing is given (an error is logged) and the amount returned is 0.
    Item AddToInventory(int amount) override;
};

}  // namespace game
