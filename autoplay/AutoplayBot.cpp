// The autoplay bot's decisions.
#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "battle/DamageStatistics.h"
#include "battle/FailPopup.h"
#include "battle/LevelStatusManager.h"
#include "battle/PlayerCastle.h"
#include "battle/ResumeGamePopup.h"
#include "battle/RevivePopup.h"
#include "battle/GameSpeed.h"
#include "battle/GameSpeedButton.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "content/database/EconomySettings.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SaveHealth.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveUtility.h"
#include "foundation/SceneLoader.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GameplayHeroInfoPopup.h"
#include "heroes/GameplayTutorialManager.h"
#include "heroes/GridCell.h"
#include "heroes/GridCellLock.h"
#include "heroes/GridCellUnlockPopup.h"
#include "heroes/GridController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroStatSO.h"
#include "heroes/HeroSpecialAttackButton.h"
#include "heroes/SummonHeroButton.h"
#include "interface/PopupHider.h"
#include "platform/TestAdPanel.h"
#include "monetization/AdsManager.h"
#include "progression/EnergyPopup.h"
#include "progression/EnergyPopupOpener.h"
#include "progression/LevelSelectionController.h"
#include "progression/ResourceController.h"
#include "progression/ResourceExchangeButton.h"
#include "progression/ResourceManager.h"

namespace game::autoplay {

namespace {

// Placement moves per wave before the bot starts the wave whatever is left on the backpack.
constexpr int MAX_PLACEMENT_STEPS = 120;
constexpr int MAX_SUMMONS_PER_WAVE = 40;
// Taps on padlocks per battle: an unlock whose payment keeps failing is given up.
constexpr int MAX_UNLOCK_TAPS = 6;
// An offered hero replaces a fighting one when it does at least this much more for its room.
constexpr float REPLACE_RATIO = 1.3f;
constexpr int MAX_REPLACED_MERGE_LEVEL = 1;
// Advertisements for energy that gave none before the bot takes it that none can be had.
constexpr int MAX_ENERGY_AD_TAPS = 3;

// Returns -1 when the manager or the resource is missing, which AfterFrame uses to tell "unknown"
// from an empty balance of 0.
int64_t Balance(ResourceType type) {
    ResourceManager* resources = ResourceManager::Instance();
    ResourceController* controller = resources ? resources->GetResource(type) : nullptr;
    return controller ? controller->GetResource() : -1;
}

// Null in gives null out, so the result can go straight to TapButton, which refuses null.
engine::Button* ButtonOf(const engine::Component* component) {
    return component ? component->gameObject().GetComponentInChildren<engine::Button>() : nullptr;
}

}  // namespace

void BotOptions::KeepRevivePrice(const EconomySettings& economy) {
    gemReserve = economy.revive.currency == ResourceType::Gem ? economy.revive.cost : 0;
}

AutoplayBot::AutoplayBot(engine::Engine& engine, BotOptions options)
    : engine_(engine),
      options_(options),
      meta_(engine, [this](engine::Button* button) { return TapButton(button); }, options.gemReserve),
      saveFailuresSeen_(engine::SaveHealth::FailureCount()) {}

void AutoplayBot::Stop(std::string reason) {
    finished_ = true;
    stopReason_ = std::move(reason);
}

// The menu is known by its scene index, a battle by its wave manager and castle both being
// present. Anything else, such as the entry scene, is a screen on which the bot does nothing.
AutoplayBot::Screen AutoplayBot::CurrentScreen() const {
    const int index = engine_.activeScene().buildIndex();
    if (index == MENU_SCENE) return Screen::Menu;
    if (WaveManager::Instance() && PlayerCastle::Instance()) return Screen::Battle;
    return Screen::Other;
}

// Runs ahead of each engine step and makes at most one decision. A gesture under way is carried on
// first, then any waiting time runs down, and only then does the bot look at the screen. The wait
// does not shrink during a gesture, so it counts from the gesture's end.
void AutoplayBot::BeforeFrame() {
    if (fingers_.busy()) {
        fingers_.BeforeFrame();
        return;
    }
    // Tested after the gesture, so a touch already begun is still completed when the bot is done.
    if (finished_) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    // Set before the decision, so that a handler can replace it with a longer wait. Four frames
    // are counted down and the fifth decides.
    waitFrames_ = THINK_INTERVAL;
    if (SceneLoader* loader = SceneLoader::Instance(); loader && loader->IsLoading()) return;
    if (HandleAdPanel()) return;
    // An advertisement on its way (loading, or its answer not yet in): a player waits for it.
    if (AdsManager* ads = AdsManager::Instance(); ads && (ads->rewardedHandler.prepared || ads->interstitialHandler.prepared))
        return;
    switch (CurrentScreen()) {
        case Screen::Menu: PlayMenu(); break;
        case Screen::Battle: PlayBattle(); break;
        case Screen::Other: break;
    }
    // Lets a gesture planned just now begin in this same frame.
    fingers_.BeforeFrame();
}

// ---- advertisements ----

bool AutoplayBot::HandleAdPanel() {
    platform::TestAdPanel* panel = platform::TestAdPanel::Current();
    if (!panel) return false;
    // Watched to the end, then closed, as a player who wants the reward does.
    engine::Rect close;
    if ((panel->kind() != platform::AdKind::Rewarded || panel->rewardEarned()) &&
        platform::TestAdPanel::FindCloseButtonRect(close)) {
        fingers_.Tap(close.center(), 10);
    }
    return true;
}

// ---- menu ----

void AutoplayBot::PlayMenu() {
    ReportLevel();
    if (levelsAfterTutorial() >= options_.levels) {
        finished_ = true;
        return;
    }
    if (options_.replayLost && lostInARow_ >= options_.maxAttemptsPerLevel) {
        Stop(fmt::format("level {} lost {} times in a row", levels_.back().level, lostInARow_));
        return;
    }
    if (ResumeGamePopup* resume = ResumeGamePopup::Instance(); resume && resume->isShown) {
        if (!shownFor_.Settled(resume)) return;
        TapButton(options_.resumeOffered ? resume->yesButton.Get() : resume->noButton.Get());
        waitFrames_ = 30;
        return;
    }
    LevelSelectionController* level = engine_.FindObjectOfType<LevelSelectionController>();
    if (!level) return;
    const int64_t energy = Balance(ResourceType::Energy);
    EnergyPopup* energyPopup = EnergyPopup::Instance();
    if (energyPopup && energyPopup->isShown) {
        if (!shownFor_.Settled(energyPopup)) return;
        if (energy >= level->levelStartingCost) {
            energyAdTaps_ = 0;
            // Enough now: close the popup with its close button.
            if (PopupHider* hider = energyPopup->gameObject().GetComponentInChildren<PopupHider>())
                TapButton(ButtonOf(hider));
            return;
        }
        ResourceExchangeButton* gems = energyPopup->gemButton.Get();
        if (gems && gems->exchangeButton && gems->exchangeButton->IsInteractable()) {
            TapButton(gems->exchangeButton.Get());
        } else if (energyAdTaps_ < MAX_ENERGY_AD_TAPS && TapButton(energyPopup->adButton.Get())) {
            ++energyAdTaps_;
        } else {
            Stop(fmt::format("out of energy and gems after {} of {} levels won", levelsAfterTutorial(), options_.levels));
            return;
        }
        waitFrames_ = 20;
        return;
    }
    // The tabs, popups and offers between levels; the level is started once they are done.
    if (meta_.Step(!options_.playMeta)) return;
    if (energy < level->levelStartingCost) {
        if (EnergyPopupOpener* opener = engine_.FindObjectOfType<EnergyPopupOpener>()) TapButton(ButtonOf(opener));
        return;
    }
    if (TapButton(level->playButton.Get())) waitFrames_ = 30;
}

// ---- battle ----

void AutoplayBot::BeginBattle() {
    levelEnded_ = false;
    reported_ = false;
    doublingTried_ = false;
    reviveTaps_ = 0;
    summonsThisWave_ = 0;
    placementSteps_ = 0;
    unlockTaps_ = 0;
    unlockAdTried_ = false;
    current_ = LevelReport{};
    LevelStatusManager* status = LevelStatusManager::Instance();
    storedLevelAtStart_ = status ? status->GetCurrentLevelNo() : 0;
    // The counter numbers the levels: 0 is the tutorial's, 1 the first of the levels after it.
    current_.level = storedLevelAtStart_;
    WaveManager* waves = WaveManager::Instance();
    current_.waveCount = waves ? waves->GetWaveCount() : 0;
    lastWaveIndex_ = waves ? waves->GetCurrentWaveIndex() : 0;
    lastCastleHp_ = PlayerCastle::Instance() ? PlayerCastle::Instance()->GetCurrentHp() : -1;
    lastGold_ = Balance(ResourceType::Gold);
    lastGems_ = Balance(ResourceType::Gem);
    battleStartGameTime_ = engine_.time().time;
    battleMarker_ = engine::Ref<engine::Object>(WaveManager::Instance());
}

void AutoplayBot::FinishLevel(const char* result) {
    if (levelEnded_) return;
    levelEnded_ = true;
    current_.result = result;
    if (PlayerCastle* castle = PlayerCastle::Instance()) {
        current_.castleHp = castle->GetCurrentHp();
        current_.castleMaxHp = castle->maxHp;
    }
    if (WaveManager* waves = WaveManager::Instance())
        current_.wavesCleared = current_.result == "won" ? waves->GetWaveCount() : waves->GetCurrentWaveIndex();
    current_.gameSeconds = engine_.time().time - battleStartGameTime_;
    current_.goldLeft = std::max<int64_t>(0, Balance(ResourceType::Gold));
    // What the end popup's statistics show: the damage each hero type dealt in the level.
    current_.damageByHeroType.clear();
    if (const DamageStatistics* stats = DamageStatistics::Instance())
        for (const DamageStatistics::TypeRow& type : stats->Types())
            if (type.heroType) current_.damageByHeroType.emplace_back(type.heroType->name, type.Total());
    std::sort(current_.damageByHeroType.begin(), current_.damageByHeroType.end());
}

void AutoplayBot::ReportLevel() {
    if (!levelEnded_ || reported_) return;
    reported_ = true;
    // What the game reported since the last level: an advertisement watched in the menu for the
    // energy to start this level counts here too.
    const PlayCounts counts = tally_.Take();
    current_.heroesPlaced = counts.heroesPlaced;
    current_.merges = counts.merges;
    current_.summons = counts.summons;
    current_.specialsFired = counts.specialsFired;
    current_.adsWatched = counts.adsWatched;
    // Progress is what the disk keeps: a win whose level counter was not stored is replayed next.
    LevelStatusManager::Data stored;
    const bool read = SaveUtility::TryLoadFromDisk(LevelStatusManager::SAVE_NAME, stored);
    current_.progressSaved = current_.result == "won" && read && stored.currentLevel > storedLevelAtStart_;
    const int64_t failures = engine::SaveHealth::FailureCount();
    current_.saveErrors = failures - saveFailuresSeen_;
    saveFailuresSeen_ = failures;
    lostInARow_ = current_.result == "lost" ? lostInARow_ + 1 : 0;
    levels_.push_back(current_);
    if (onLevelFinished) onLevelFinished(current_);
}

int AutoplayBot::levelsAfterTutorial() const {
    return static_cast<int>(std::count_if(levels_.begin(), levels_.end(), [&](const LevelReport& l) {
        return l.level > 0 && (l.result == "won" || !options_.replayLost);
    }));
}

void AutoplayBot::EndRun() {
    if (reported_) return;
    if (!levelEnded_) FinishLevel("unfinished");
    ReportLevel();
}

void AutoplayBot::AfterFrame(double frameWallSeconds) {
    if (framesSeen_++ % THINK_INTERVAL == 0) tally_.Follow(engine_);
    const bool battle = CurrentScreen() == Screen::Battle;
    // The marker reads empty before the first battle and once a battle scene is gone. A level is
    // reported when its scene goes, so what its end-of-level popup grants is counted.
    if (!battleMarker_) ReportLevel();
    if (battle && !battleMarker_) BeginBattle();
    if (!battle) return;
    if (!levelEnded_) {
        ++current_.frames;
        current_.wallSeconds += frameWallSeconds;
    }
    for (auto [type, last, earned, spent] :
         {std::tuple{ResourceType::Gold, &lastGold_, &current_.goldEarned, &current_.goldSpent},
          std::tuple{ResourceType::Gem, &lastGems_, &current_.gemsEarned, static_cast<int64_t*>(nullptr)}}) {
        const int64_t now = Balance(type);
        if (now < 0) continue;
        if (*last >= 0 && now > *last) *earned += now - *last;
        if (*last >= 0 && now < *last && spent) *spent += *last - now;
        *last = now;
    }
    if (levelEnded_) return;
    if (PlayerCastle* castle = PlayerCastle::Instance()) {
        const int hp = castle->GetCurrentHp();
        if (lastCastleHp_ == 0 && hp > 0) current_.revived = true;
        lastCastleHp_ = hp;
    }
    if (WinPopup* win = WinPopup::Instance(); win && win->isShown) FinishLevel("won");
    else if (FailPopup* fail = FailPopup::Instance(); fail && fail->isShown) FinishLevel("lost");
}

void AutoplayBot::PlayBattle() {
    if (HandleBattlePopups()) return;
    WaveManager* waves = WaveManager::Instance();
    if (!waves) return;
    if (waves->GetCurrentWaveIndex() != lastWaveIndex_) {
        lastWaveIndex_ = waves->GetCurrentWaveIndex();
        summonsThisWave_ = 0;
        placementSteps_ = 0;
    }
    if (FollowTutorial()) return;
    if (waves->IsWaveActive()) {
        FireSpecials();
        return;
    }
    if (PlayerCastle* castle = PlayerCastle::Instance(); castle && !castle->IsAlive()) return;
    if (placementSteps_ < MAX_PLACEMENT_STEPS && PlanPlacement()) {
        ++placementSteps_;
        return;
    }
    GameSpeedButton* speed = options_.fastWaves ? engine_.FindObjectOfType<GameSpeedButton>() : nullptr;
    const engine::Text* speedLabel = speed ? speed->speedLabel.Get() : nullptr;
    if (speedLabel && speedLabel->text() != GameSpeedButton::LabelFor(GameSpeed::FAST) &&
        TapButton(speed->speedButton.Get())) {
        waitFrames_ = 2;
        return;
    }
    StartWaveButton* start = engine_.FindObjectOfType<StartWaveButton>();
    if (start && TapButton(start->startButton.Get())) {
        waitFrames_ = 10;
        LogBoard(waves->GetCurrentWaveIndex());
    }
}

bool AutoplayBot::HandleBattlePopups() {
    if (WinPopup* win = WinPopup::Instance(); win && win->isShown) {
        if (!shownFor_.Settled(win)) return true;
        engine::Button* doubling = win->doubleRewardButton.Get();
        if (options_.acceptDoubling && !doublingTried_ && doubling && doubling->IsInteractable()) {
            doublingTried_ = true;
            TapButton(doubling);
            waitFrames_ = 20;
            return true;
        }
        TapButton(win->continueButton.Get());
        waitFrames_ = 30;
        return true;
    }
    if (FailPopup* fail = FailPopup::Instance(); fail && fail->isShown) {
        if (!shownFor_.Settled(fail)) return true;
        TapButton(fail->continueButton.Get());
        waitFrames_ = 30;
        return true;
    }
    if (RevivePopup* revive = RevivePopup::Instance(); revive && revive->isShown) {
        if (!shownFor_.Settled(revive)) return true;
        engine::Button* gems = revive->gemReviveButton.Get();
        engine::Button* ad = revive->adReviveButton.Get();
        // An advertisement that keeps failing is given up after a few tries.
        if (!options_.acceptRevive || reviveTaps_ >= 4) TapButton(revive->cancelButton.Get());
        else if (!options_.preferAdRevive && gems && gems->IsInteractable()) TapButton(gems);
        else TapButton(ad);
        ++reviveTaps_;
        waitFrames_ = 20;
        return true;
    }
    // A drag that ended where it began is a tap on the hero, which opens its info: closed again.
    if (GameplayHeroInfoPopup* info = GameplayHeroInfoPopup::Instance(); info && info->isShown) {
        if (!shownFor_.Settled(info)) return true;
        if (PopupHider* hider = info->gameObject().GetComponentInChildren<PopupHider>()) TapButton(ButtonOf(hider));
        waitFrames_ = 10;
        return true;
    }
    if (GridCellUnlockPopup* unlock = GridCellUnlockPopup::Instance(); unlock && unlock->isShown) {
        if (!shownFor_.Settled(unlock)) return true;
        // An advertisement when one can be watched, so the gems stay for revives; else the gems
        // beyond the revive's price.
        engine::Button* gems = unlock->gemButton.Get();
        const GridCellLock* lock = unlock->targetLock.Get();
        const bool gemsSpare = lock && Balance(ResourceType::Gem) >= lock->GetUnlockCost() + options_.gemReserve;
        if (!unlockAdTried_ && TapButton(unlock->adButton.Get())) {
            unlockAdTried_ = true;  // an advertisement that did not come is not asked for again
        } else if (gemsSpare && gems && gems->IsInteractable()) TapButton(gems);
        else if (PopupHider* hider = unlock->gameObject().GetComponentInChildren<PopupHider>()) TapButton(ButtonOf(hider));
        waitFrames_ = 10;
        return true;
    }
    return false;
}

std::vector<DraggableObject*> AutoplayBot::Heroes() const {
    std::vector<DraggableObject*> heroes;
    BackpackManager* roster = BackpackManager::Instance();
    engine::Transform* holder = roster ? roster->heroHolder.Get() : nullptr;
    if (!holder) return heroes;
    for (int i = 0; i < holder->childCount(); ++i) {
        DraggableObject* hero = holder->GetChild(i)->gameObject().GetComponent<DraggableObject>();
        // Heroes without a grid are skipped, so PlanPlacement may treat each hero that is not on
        // the battle grid as offered.
        if (hero && hero->enabled() && !hero->IsRemoved() && hero->GetPlacedGrid()) heroes.push_back(hero);
    }
    return heroes;
}

// The average of the cell positions: two cells at x = 1 and x = 2 give 1.5, the middle of a hero
// two cells wide. An empty list gives the origin instead of a division by zero.
glm::vec3 AutoplayBot::FootprintCentre(const std::vector<GridCell*>& cells) {
    glm::vec3 sum(0.0f);
    for (const GridCell* cell : cells) sum += cell->transform().position();
    return cells.empty() ? sum : sum / static_cast<float>(cells.size());
}

bool AutoplayBot::PlanPlacement() {
    BackpackManager* roster = BackpackManager::Instance();
    if (!roster) return false;
    GridController* battle = roster->gameplayGrid.Get();
    GridController* backpack = roster->backpackGrid.Get();
    if (!battle || !backpack) return false;
    const std::vector<DraggableObject*> heroes = Heroes();
    std::vector<DraggableObject*> offered, fighting;
    for (DraggableObject* hero : heroes) (hero->GetPlacedGrid() == battle ? fighting : offered).push_back(hero);
    // The offered heroes strongest for their room first, and merges onto the strongest fighting
    // ones.
    const auto stronger = [](DraggableObject* a, DraggableObject* b) { return Strength(*a) > Strength(*b); };
    const auto denser = [](DraggableObject* a, DraggableObject* b) {
        return Strength(*a) / static_cast<float>(a->gridSize.x * a->gridSize.y) >
               Strength(*b) / static_cast<float>(b->gridSize.x * b->gridSize.y);
    };
    std::stable_sort(offered.begin(), offered.end(), denser);
    std::stable_sort(fighting.begin(), fighting.end(), stronger);
    const auto mergeable = [](DraggableObject* hero, DraggableObject* target) {
        HeroMergeController* merge = hero->GetMergeController();
        return hero != target && merge && merge->IsMergeableWith(target);
    };
    const auto drag = [&](DraggableObject* hero, const glm::vec3& target) {
        fingers_.Drag(ScreenOf(hero->transform().position()), ScreenOf(target), 8, 8);
    };
    // 1. An offered hero onto free room on the battle grid, where it leaves the most room whole.
    //    A new hero adds all its strength, a merge about half of its target's.
    std::vector<GridCell*> cells;
    const bool mayPlace = static_cast<int>(fighting.size()) < options_.maxHeroesOnBoard;
    if (mayPlace) {
        for (DraggableObject* hero : offered)
            if (SnugFootprint(*battle, hero->gridSize, nullptr, cells)) {
                drag(hero, FootprintCentre(cells));
                return true;
            }
        // No room for an offered hero: a locked battle cell is opened, room being what the board
        // lacks most.
        if (!offered.empty() && TapUnlockableLock(*battle)) return true;
    }
    // 2. An offered hero onto an equal fighting one.
    for (DraggableObject* target : fighting)
        for (DraggableObject* hero : offered)
            if (mergeable(hero, target)) {
                drag(hero, target->transform().position());
                return true;
            }
    // 3. The board is full: the fighting hero weakest for its room makes way for an offered one
    //    that does clearly more with it (dropped on the eraser; the newcomer takes the room at
    //    the next look). A smaller newcomer leaves room for the next offer as well.
    //    Heroes merged more than once are kept: what they bring is more than their shots.
    std::vector<DraggableObject*> replaceable;
    for (DraggableObject* hero : fighting)
        if (hero->GetMergeController() && hero->GetMergeController()->mergeLevel <= MAX_REPLACED_MERGE_LEVEL)
            replaceable.push_back(hero);
    if (roster->eraserGrid && !replaceable.empty()) {
        std::vector<GridCell*> room;
        DraggableObject* weakest = *std::max_element(replaceable.begin(), replaceable.end(), denser);
        const float weakestCells = static_cast<float>(weakest->gridSize.x * weakest->gridSize.y);
        for (DraggableObject* hero : offered) {
            const float heroCells = static_cast<float>(hero->gridSize.x * hero->gridSize.y);
            const bool denserByFar =
                Strength(*hero) / heroCells >= Strength(*weakest) / weakestCells * REPLACE_RATIO;
            if (denserByFar && (heroCells < weakestCells || Strength(*hero) >= Strength(*weakest)) &&
                SnugFootprint(*battle, hero->gridSize, weakest, room)) {
                drag(weakest, roster->eraserGrid->transform().position());
                return true;
            }
        }
    }
    // 4. Two equal fighting heroes: the merged one is stronger and leaves room for the next offer.
    for (DraggableObject* target : fighting)
        for (DraggableObject* hero : fighting)
            if (mergeable(hero, target)) {
                drag(hero, target->transform().position());
                return true;
            }
    // 5. Two equal offered heroes merge on the backpack, to be placed stronger.
    for (DraggableObject* hero : offered)
        for (DraggableObject* target : offered)
            if (mergeable(hero, target)) {
                drag(hero, target->transform().position());
                return true;
            }
    // 6. Re-roll an offer that cannot be used while the gold allows: each new one may bring a
    //    hero that fits, merges or replaces a weak one.
    SummonHeroButton* summon = engine_.FindObjectOfType<SummonHeroButton>();
    if (summon && summonsThisWave_ < MAX_SUMMONS_PER_WAVE && Balance(ResourceType::Gold) >= summon->currentCost &&
        TapButton(summon->summonButton.Get())) {
        ++summonsThisWave_;
        return true;
    }
    return false;
}

void AutoplayBot::LogBoard(int wave) const {
    BackpackManager* roster = BackpackManager::Instance();
    const GridController* battle = roster ? roster->gameplayGrid.Get() : nullptr;
    if (!battle) return;
    // "level 9 wave 2: gold 35, gems 167, free cells 1; Slinger 1x2 merge 1 card 2 (41), ...; strength 184"
    std::string heroes;
    float total = 0;
    for (DraggableObject* hero : Heroes()) {
        HeroMergeController* merge = hero->GetMergeController();
        const HeroStatSO* stat = merge ? merge->GetHeroStatSO() : nullptr;
        if (hero->GetPlacedGrid() != battle || !stat) continue;
        const float strength = Strength(*hero);
        total += strength;
        heroes += fmt::format("{}{} {}x{} merge {} card {} ({:.0f})", heroes.empty() ? "" : ", ", stat->name,
                              hero->gridSize.x, hero->gridSize.y, merge->mergeLevel, stat->GetCardLevel(), strength);
    }
    engine::Log::Info(fmt::format("AutoplayBot | level {} wave {}: gold {}, gems {}, free cells {}; {}; strength {:.0f}",
                                  current_.level, wave + 1, Balance(ResourceType::Gold), Balance(ResourceType::Gem),
                                  battle->GetAvailableCellCount(), heroes, total));
}

float AutoplayBot::Strength(DraggableObject& hero) {
    HeroMergeController* merge = hero.GetMergeController();
    const HeroStatSO* stat = merge ? merge->GetHeroStatSO() : nullptr;
    if (!stat) return 0.0f;
    const int level = merge->mergeLevel;
    const float special = stat->GetSpecialAttackDamage(hero.gridSize, level) /
                          std::max(stat->GetSpecialAttackCooldown(hero.gridSize), 1.0f);
    return stat->GetDamage(hero.gridSize, level) / stat->GetAttackCooldown(level) + special;
}

bool AutoplayBot::TapUnlockableLock(const GridController& battle) {
    if (unlockTaps_ >= MAX_UNLOCK_TAPS) return false;
    for (int row = 0; row < battle.gridSize.y; ++row)
        for (int column = 0; column < battle.gridSize.x; ++column) {
            GridCell* cell = battle.GetGridCell(battle.CellPosition(column, row));
            GridCellLock* lock = cell ? cell->lockIcon.Get() : nullptr;
            if (!cell || !cell->isLocked || !lock || !lock->IsCellLocked()) continue;
            ++unlockTaps_;
            unlockAdTried_ = false;
            fingers_.Tap(ScreenOf(lock->transform().position()), 10);
            return true;
        }
    return false;
}

bool AutoplayBot::SnugFootprint(const GridController& grid, glm::ivec2 size, const DraggableObject* leaving,
                                std::vector<GridCell*>& cells) {
    const auto blocked = [&](int column, int row) {
        if (column < 0 || row < 0 || column >= grid.gridSize.x || row >= grid.gridSize.y) return true;
        const GridCell* cell = grid.GetGridCell(grid.CellPosition(column, row));
        return !cell || !(leaving ? cell->IsAvailable(leaving) : cell->IsAvailable());
    };
    int best = -1;
    glm::ivec2 bestCorner{0};
    for (int row = 0; row + size.y <= grid.gridSize.y; ++row)
        for (int column = 0; column + size.x <= grid.gridSize.x; ++column) {
            bool fits = true;
            for (int c = 0; c < size.x && fits; ++c)
                for (int r = 0; r < size.y && fits; ++r) fits = !blocked(column + c, row + r);
            if (!fits) continue;
            // Sides against an edge, a hero or a lock: the more, the less room is cut in pieces.
            int touching = 0;
            for (int c = 0; c < size.x; ++c) touching += blocked(column + c, row - 1) + blocked(column + c, row + size.y);
            for (int r = 0; r < size.y; ++r) touching += blocked(column - 1, row + r) + blocked(column + size.x, row + r);
            if (touching > best) {
                best = touching;
                bestCorner = {column, row};
            }
        }
    cells.clear();
    if (best < 0) return false;
    for (int c = 0; c < size.x; ++c)
        for (int r = 0; r < size.y; ++r)
            cells.push_back(grid.GetGridCell(grid.CellPosition(bestCorner.x + c, bestCorner.y + r)));
    return true;
}

bool AutoplayBot::FollowTutorial() {
    GameplayTutorialManager* tutorial = GameplayTutorialManager::Instance();
    if (!tutorial || tutorial->tutorialIndex > GameplayTutorialManager::THIRD_WAVE) return false;
    WaveManager* waves = WaveManager::Instance();
    const bool waveActive = waves && waves->IsWaveActive();
    engine::Transform* pointed = tutorial->pointedObject.Get();
    switch (tutorial->prompt) {
        case TutorialPrompt::FireSpecial:
            if (pointed) TapButton(pointed->gameObject().GetComponentInChildren<engine::Button>());
            waitFrames_ = 20;
            return true;
        case TutorialPrompt::StartWave: {
            StartWaveButton* start = engine_.FindObjectOfType<StartWaveButton>();
            if (start && TapButton(start->startButton.Get())) waitFrames_ = 10;
            return true;
        }
        case TutorialPrompt::DragHero: {
            DraggableObject* hero = pointed ? pointed->gameObject().GetComponent<DraggableObject>() : nullptr;
            engine::Transform* target = tutorial->dragTarget.Get();
            BackpackManager* roster = BackpackManager::Instance();
            GridController* battle = roster ? roster->gameplayGrid.Get() : nullptr;
            if (!hero || !target || !battle || waveActive) return true;
            // Onto the hero the hand leads to, or onto free room of the battle grid it points at.
            std::vector<GridCell*> cells;
            if (target->gameObject().GetComponent<DraggableObject>())
                fingers_.Drag(ScreenOf(hero->transform().position()), ScreenOf(target->position()), 8, 8);
            else if (battle->TryGetEmptyGridCells(hero->gridSize, cells))
                fingers_.Drag(ScreenOf(hero->transform().position()), ScreenOf(FootprintCentre(cells)), 8, 8);
            waitFrames_ = 20;
            return true;
        }
        case TutorialPrompt::None: break;
    }
    // No prompt between waves (a step that ended early): played as any battle, which starts the
    // wave. During a wave the bot keeps its fingers off the specials in the special step's wave
    // until it is asked.
    if (!waveActive) return false;
    if (tutorial->tutorialIndex != GameplayTutorialManager::SECOND_WAVE) FireSpecials();
    return true;
}

bool AutoplayBot::FireSpecials() {
    std::vector<HeroSpecialAttackButton*> buttons;
    engine_.FindObjectsOfType(buttons);
    for (HeroSpecialAttackButton* button : buttons) {
        engine::Image* fill = button->buttonFill.Get();
        if (!fill || fill->fillAmount() < 0.999f || button->specialAttackRoutine.IsRunning()) continue;
        if (TapButton(button->attackButton.Get())) return true;
    }
    return false;
}

// The bot's single way to press a game button. It refuses a button that is null, hidden or not
// interactable, as a player could not press it either, and returns true only when a tap was begun,
// which callers use for their counters and waits.
bool AutoplayBot::TapButton(engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
    engine::RectTransform* rect = engine::GetRectTransform(button->gameObject());
    if (!rect) return false;
    fingers_.Tap(rect->ScreenRect().center());
    return true;
}

// Drops the depth of the projected point. Without a main camera it returns the screen origin.
glm::vec2 AutoplayBot::ScreenOf(const glm::vec3& world) const {
    engine::Camera* camera = engine::Camera::main();
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

}  // namespace game::autoplay
