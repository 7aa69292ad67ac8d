// The popup that presents the cards just received. For now only what receiving a card calls:
// ShowCardItems queues the card; showing the queue arrives with the popup's views.
#pragma once

#include <vector>

#include "interface/BasePopup.h"
#include "progression/HeroCardItem.h"

namespace game {

class CardDisplayPopup : public BasePopup<CardDisplayPopup> {
public:
    std::vector<HeroCardItem> heroCardItemsToShow;

    // Queues one received card; the popup presents everything queued when it next opens.
    void ShowCardItems(HeroCardSO* heroCardSO, int amount) { heroCardItemsToShow.push_back({amount, heroCardSO}); }
};

}  // namespace game
