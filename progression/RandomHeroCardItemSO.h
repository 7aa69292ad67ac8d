// Fragments of a hero card drawn at random from a set, as an item.
#pragma once

#include <vector>

#include "progression/HeroCardItemSO.h"
#include "progression/ItemSO.h"

namespace game {

class RandomHeroCardItemSO : public ItemSO {
public:
    std::vector<HeroCardItemSO*> heroCardItems;

    // Draws one entry uniformly (shared generator) and gives its card. Returns the drawn entry,
    // so a reward list shows the card actually received. An empty set gives nothing: (this, 0).
    Item AddToInventory(int amount) override;
};

}  // namespace game
