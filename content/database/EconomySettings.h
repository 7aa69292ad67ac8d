// The economy's tuning from economy.json: energy and the level button, the revive offer, the
// advertisement placements and the local test advertisements.
#pragma once

#include <string>

#include "platform/TestAdService.h"
#include "progression/ResourceType.h"

namespace game {

struct EnergySettings {
    int levelStartingCost = 5;      // energy per level start
    int minutePerEnergy = 5;        // minutes of wall-clock time per regenerated point
    int adPurchaseEnergyGain = 10;  // energy for a watched advertisement
    int gemPurchaseEnergyGain = 15;
    int gemPurchaseCost = 10;  // gems for gemPurchaseEnergyGain
};

struct ReviveSettings {
    int cost = 15;
    ResourceType currency = ResourceType::Gem;
};

// Placement names of the rewarded advertisements (never empty).
struct AdPlacements {
    std::string revive = "revive";
    std::string doubleReward = "double_reward";
    std::string energy = "energy";
    std::string unlockCell = "unlock_cell";
};

struct EconomySettings {
    EnergySettings energy;
    ReviveSettings revive;
    AdPlacements placements;
    // How the local test advertisements answer: "fill" shows one, "fail" fails to show, "noFill" has none.
    platform::TestAdSettings testAds;
};

}  // namespace game
