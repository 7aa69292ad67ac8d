// The game's analytics events. For now each report is written to the log at information level;
// the analytics fan-out forwards them once it exists.
#pragma once

#include <string_view>

namespace game {

class GameEvents {
public:
    // The castle fell and the level is lost (the fail popup opened).
    static void LogPlayerDeath();
    // The castle was revived; `method` is "Purchased" (gems) or "Rewarded" (advertisement).
    static void LogPlayerRevive(std::string_view method);
    // A locked battle cell was opened; `method` is "Purchased" (gems) or "Rewarded" (advertisement).
    static void LogGridUnlocked(std::string_view method);
    // A shop offer was claimed; `itemType` is "Gem" (any currency) or "HeroCard", `method`
    // "Purchased" (a currency) or "Rewarded" (advertisement).
    static void LogShopItemClaim(std::string_view itemType, std::string_view method);
    // A daily reward was claimed; `dayIndex` (0 to 6) is the day of the week claimed.
    static void LogDailyClaimed(int dayIndex);
    // The gameplay tutorial began (its first battle, first wave) and was completed (its level won).
    static void LogTutorialStart();
    static void LogTutorialFinish();
};

}  // namespace game
