// Random hero-card items.
#include "progression/RandomHeroCardItemSO.h"

#include "engine/Log.h"
#include "engine/Random.h"

namespace game {

// Passes the whole amount on to one randomly drawn card item, and gives nothing when the set is
// empty or the drawn entry is null.
Item RandomHeroCardItemSO::AddToInventory(int amount) {
    // This check comes first because an empty set has no valid index to draw.
    if (heroCardItems.empty()) {
        engine::Log::Error("RandomHeroCardItemSO | " + itemName + " has no cards to draw from; nothing is given");
        return {this, 0};
    }
    const int index = engine::Random::Range(0, static_cast<int>(heroCardItems.size()));
    HeroCardItemSO* drawn = heroCardItems[static_cast<size_t>(index)];
    if (!drawn) {
        engine::Log::Error("RandomHeroCardItemSO | " + itemName + " drew an empty entry; nothing is given");
        return {this, 0};
    }
    return drawn->AddToInventory(amount);
}

}  // namespace game
