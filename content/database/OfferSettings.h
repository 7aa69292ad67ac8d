// One shop offer from offers.json: what a claim gives, how often a day, and how it is paid.
#pragma once

#include <string>
#include <vector>

#include "progression/HeroCardItemSO.h"
#include "progression/ItemSO.h"
#include "progression/ResourceType.h"

namespace game {

enum class OfferPayment {
    Advertisement,  // a watched rewarded advertisement
    Currency,       // `cost` of `costCurrency`
    CardOfTheDay,   // an advertisement for the card of the day, one of `heroCards`
};

struct OfferSettings {
    std::string saveName;  // the offer's own save record
    std::string title;
    OfferPayment payment = OfferPayment::Advertisement;
    ItemSO* item = nullptr;  // none for the card of the day, whose item is chosen by the date
    std::vector<HeroCardItemSO*> heroCards;
    int rewardAmount = 1;  // per claim
    int limit = 1;         // claims per day window
    int cost = 0;
    ResourceType costCurrency = ResourceType::Gem;
    std::string adPlacement;  // advertisement offers: the rewarded placement
};

}  // namespace game
