// Fragments of one hero card as an item.
#pragma once

#include "progression/ItemSO.h"

namespace game {

class HeroCardSO;

class HeroCardItemSO : public ItemSO {
public:
    HeroCardSO* heroCardSO = nullptr;

    // Gives the fragments through the scene's CardCollectionManager (see
    // CardCollectionManager::AddCardAnywhere for a scene without one).
    Item AddToInventory(int amount) override;
};

}  // namespace game
