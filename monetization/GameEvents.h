// The game's single point for analytics: game code calls the static operations when something worth
// counting happens, and each becomes one call of the publisher SDK's facade, which fans it out to
// the analytics services. One launch event per run follows the SDK's start-up.
//
// Every report is also written to the log. The facade is called only while a GameEvents exists
// (the entry scene holds it, kept across scene loads); the level operations also need a
// LevelStatusManager in the scene.
#pragma once

#include <string_view>

#include "engine/Routine.h"
#include "foundation/Logger.h"
#include "foundation/MonoSingleton.h"

namespace game {

class GameEvents : public MonoSingleton<GameEvents> {
public:
    static constexpr const char* LAUNCH_EVENT = "GameLaunched";
    static constexpr const char* TUTORIAL_NAME = "gameplay";

    // The castle's first run in a battle that is not resumed, and its win.
    static void LogLevelStarted();
    static void LogLevelCompleted();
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

    NamedLogger logger{"GameEvents"};

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OnInitLaunched();
    void OnLevelStartReport() { LogLevelStarted(); }
    void OnLevelCompleteReport() { LogLevelCompleted(); }
    engine::Routine LaunchEventRoutine();

    bool launchEventStarted_ = false;
};

}  // namespace game
