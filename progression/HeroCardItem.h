// A received amount of one hero card, as the card display presents it.
#pragma once

namespace game {

class HeroCardSO;

struct HeroCardItem {
    int amount = 0;
    HeroCardSO* heroCardSO = nullptr;
};

}  // namespace game
