// Hero-card items.
#include "progression/HeroCardItemSO.h"

#include "engine/Log.h"
#include "progression/CardCollectionManager.h"

namespace game {

// Grants fragments of one hero card through the card collection; without a card it logs and
// returns amount 0, which tells the caller nothing was given.
Item HeroCardItemSO::AddToInventory(int amount) {
    if (!heroCardSO) {
        engine::Log::Error("HeroCardItemSO | " + itemName + " has no card; nothing is given");
        return {this, 0};
    }
    CardCollectionManager::AddCardAnywhere(amount, heroCardSO);
    return {this, amount};
}

}  // namespace game
