// The autoplay bot: plays the game as a player would, through injected fingers only. It looks at
// what the screen shows (popups, buttons, heroes on the grids, balances) and taps and drags:
// starts the level from the menu, places and merges heroes, re-rolls the offer and unlocks cells
// when that pays, starts waves, fires charged specials, takes revive and doubling offers, goes
// back to the menu, claims what it offers (AutoplayMetaLoop) and starts the next level, again
// after a loss. It never calls game operations itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/AutoplayBotTally.h"
#include "autoplay/AutoplayMetaLoop.h"
#include "autoplay/AutoplayReport.h"
#include "autoplay/FingerScript.h"
#include "autoplay/PopupWatch.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Engine;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {
class DraggableObject;
class GridCell;
class GridController;
struct EconomySettings;
}  // namespace game

namespace game::autoplay {

struct BotOptions {
    // Levels after the tutorial to win before the bot stops; with replayLost off, to finish (won
    // or lost).
    int levels = 1;
    // A lost level is played again (the game keeps its counter), up to maxAttemptsPerLevel times
    // in a row, while energy can be had; then the bot stops and says why.
    bool replayLost = true;
    int maxAttemptsPerLevel = 3;
    bool acceptRevive = true;   // revive for gems, else for an advertisement
    bool preferAdRevive = false;
    bool acceptDoubling = true;
    bool resumeOffered = true;  // take the menu's offer to resume an unfinished battle
    // Claim rewards and offers in the menu between levels (AutoplayMetaLoop); off, the bot only
    // takes the daily reward its popup offers, and plays.
    bool playMeta = true;
    // Heroes the bot puts on the battle grid at most (a weak player, to lose on purpose in tests).
    int maxHeroesOnBoard = 1000;
    // Gems kept back when unlocking cells, so that a revive stays affordable.
    int64_t gemReserve = 0;
    // Before starting a wave, taps the speed button to 2× when it shows 1× (in the window, so that
    // watching goes faster; a wave plays the same at either speed). The choice is the player's
    // preference, so it stays after the run.
    bool fastWaves = false;

    // Sets gemReserve to the revive's price from the economy data when revives cost gems, else 0.
    void KeepRevivePrice(const EconomySettings& economy);
};

class AutoplayBot {
public:
    AutoplayBot(engine::Engine& engine, BotOptions options);

    // Call before each frame: decides and injects this frame's finger event.
    void BeforeFrame();
    // Call after each frame: measures the battle and notices how a level ended.
    void AfterFrame(double frameWallSeconds);

    bool finished() const { return finished_; }
    // Why the bot stopped before its levels were played ("" when it did not).
    const std::string& stopReason() const { return stopReason_; }
    // Levels after the tutorial's (which is level 0) that count towards BotOptions::levels.
    int levelsAfterTutorial() const;
    // What the bot claimed in the menu between levels.
    const AutoplayMetaLoop& meta() const { return meta_; }
    // Call once when the run stops: a level still being played is reported as "unfinished" (one
    // whose end was seen but whose scene is still up, with its result).
    void EndRun();
    const std::vector<LevelReport>& levels() const { return levels_; }
    // Called once per finished level.
    std::function<void(const LevelReport&)> onLevelFinished;

private:
    enum class Screen { Other, Menu, Battle };

    Screen CurrentScreen() const;
    void PlayMenu();
    void PlayBattle();
    bool HandleAdPanel();
    bool HandleBattlePopups();
    bool PlanPlacement();
    bool FireSpecials();
    // Taps the first padlock of the battle grid (row by row) while taps are left this battle.
    bool TapUnlockableLock(const GridController& battle);
    // The free rectangle of `size` on `grid` whose sides touch the most edges, heroes and locks,
    // so that the free room left stays in one piece; false when none fits.
    // Cells of `leaving` count as free.
    static bool SnugFootprint(const GridController& grid, glm::ivec2 size, const DraggableObject* leaving,
                              std::vector<GridCell*>& cells);
    // One information line on the battle grid's heroes and the balances as wave `wave` starts,
    // for following the balance of a run (--verbose).
    void LogBoard(int wave) const;
    // What the hero's info shows, as one figure: damage per second of its shots and its special.
    static float Strength(DraggableObject& hero);
    // In the tutorial's battle: does what its hand shows, and nothing else. False when no tutorial
    // step is running (then the battle is played as any other).
    bool FollowTutorial();

    // A tap on a visible, interactable button; false when it cannot be tapped now.
    bool TapButton(engine::Button* button);
    glm::vec2 ScreenOf(const glm::vec3& world) const;
    static glm::vec3 FootprintCentre(const std::vector<GridCell*>& cells);
    std::vector<DraggableObject*> Heroes() const;

    // Finishes the run early, for `reason`.
    void Stop(std::string reason);
    void BeginBattle();
    void FinishLevel(const char* result);
    void ReportLevel();

    engine::Engine& engine_;
    BotOptions options_;
    PopupWatch shownFor_;
    FingerScript fingers_;
    AutoplayBotTally tally_;
    AutoplayMetaLoop meta_;
    int64_t framesSeen_ = 0;
    bool finished_ = false;
    std::string stopReason_;
    int lostInARow_ = 0;     // losses of the level being replayed
    int energyAdTaps_ = 0;   // advertisements tapped for energy since energy was last enough
    int waitFrames_ = 0;

    // The battle being measured.
    bool levelEnded_ = false;
    bool reported_ = true;  // nothing to report before the first battle
    bool doublingTried_ = false;
    int reviveTaps_ = 0;
    int summonsThisWave_ = 0;
    int placementSteps_ = 0;
    int unlockTaps_ = 0;
    bool unlockAdTried_ = false;  // for the padlock tapped last
    int lastWaveIndex_ = -1;
    int lastCastleHp_ = -1;
    int64_t lastGold_ = -1;
    int64_t lastGems_ = -1;
    double battleStartGameTime_ = 0;
    int storedLevelAtStart_ = 0;  // the level counter the battle started from
    int64_t saveFailuresSeen_ = 0;  // engine::SaveHealth's count when the previous level was reported
    engine::Ref<engine::Object> battleMarker_;  // an object of the battle scene; empty once it is gone
    LevelReport current_;
    std::vector<LevelReport> levels_;
};

}  // namespace game::autoplay
