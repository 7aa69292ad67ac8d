// The tutorial battle as a new player meets it, through fingers only: the redirect from the menu,
// the three steps with their hand, prompts and hidden start button, the way back to the menu, and
// what quitting, a full backpack, the eraser and vanished targets do to it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveUtility.h"
#include "heroes/BackpackManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/EraserGridController.h"
#include "heroes/GameplayTutorialManager.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroSpecialAttack.h"
#include "interface/PopupHider.h"
#include "interface/ToastMessagePopup.h"
#include "progression/LevelDisplayer.h"
#include "progression/LevelSelectionController.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;

namespace {

constexpr int SETTLE_FRAMES = 40;
constexpr int WAVE_FRAMES = 60 * 240;  // a tutorial wave lasts well under a minute

glm::vec2 ScreenOf(const glm::vec3& world) {
    engine::Camera* camera = engine::Camera::main();
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

glm::vec2 CentreOf(const engine::GameObject& widget) {
    return engine::GetRectTransform(widget)->ScreenRect().center();
}

GameplayTutorialManager* Tutorial() { return GameplayTutorialManager::Instance(); }

bool WaveActive() { return WaveManager::Instance() && WaveManager::Instance()->IsWaveActive(); }

// The heroes under the roster's holder.
std::vector<HeroAttackController*> Heroes() {
    std::vector<HeroAttackController*> heroes;
    if (BackpackManager* roster = BackpackManager::Instance())
        if (engine::Transform* holder = roster->heroHolder.Get()) holder->gameObject().GetComponentsInChildren(heroes);
    return heroes;
}

int HeroesOf(const HeroStatSO* type) {
    int count = 0;
    for (const HeroAttackController* hero : Heroes()) count += hero->statSO == type ? 1 : 0;
    return count;
}

bool StartButtonShown() {
    const GameplayTutorialManager* tutorial = Tutorial();
    return tutorial && tutorial->startWaveButton && tutorial->startWaveButton->activeInHierarchy();
}

bool HandShown() {
    const GameplayTutorialManager* tutorial = Tutorial();
    return tutorial && tutorial->tutorialHand && tutorial->tutorialHand->enabled();
}

// The message of the toast while it is shown, else "".
std::string Prompt() {
    ToastMessagePopup* toast = ToastMessagePopup::Instance();
    return toast && toast->isShown && toast->messageLabel ? toast->messageLabel->text() : "";
}

// One launch of the game on a data directory that outlives it (quitting and starting again).
struct Launch {
    engine::Harness h;
    engine::TouchScript fingers{h};

    explicit Launch(const ContentDatabase& db) {
        engine::Screen::SetSize(540, 960);
        RegisterGameScenes(h.engine(), db);
    }

    int Scene() { return h.engine().activeScene().buildIndex(); }

    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }

    // From the bootstrap scene until `scene` is up and has settled.
    bool StartInto(int scene) {
        h.engine().LoadSceneNow(BOOTSTRAP_SCENE);
        const bool reached = StepUntil([&] { return Scene() == scene; }, 1200);
        h.Step(SETTLE_FRAMES);
        return reached;
    }

    void Drag(const glm::vec3& from, const glm::vec3& to) {
        fingers.Drag(ScreenOf(from), ScreenOf(to), 8);
        h.Step(SETTLE_FRAMES);
    }

    // Onto the first free room of the battle grid for its footprint.
    bool DragToBattle(DraggableObject& hero) {
        GridController* battle = BackpackManager::Instance()->gameplayGrid.Get();
        std::vector<GridCell*> cells;
        if (!battle->TryGetEmptyGridCells(hero.gridSize, cells)) return false;
        glm::vec3 target(0.0f);
        for (const GridCell* cell : cells) target += cell->transform().position() / static_cast<float>(cells.size());
        Drag(hero.transform().position(), target);
        return hero.GetPlacedGrid() == battle;
    }

    void TapStart() {
        StartWaveButton* start = h.engine().FindObjectOfType<StartWaveButton>();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start->startButton && start->startButton->gameObject().activeInHierarchy());
        fingers.Tap(CentreOf(start->startButton->gameObject()));
        h.Step(2);
    }

    // Taps the start button and plays the wave to its end.
    void PlayWave() {
        TapStart();
        ASSERT_TRUE(WaveActive());
        ASSERT_TRUE(StepUntil([] { return !WaveActive(); }, WAVE_FRAMES)) << "the wave never ended";
        h.Step(SETTLE_FRAMES);
    }

    // The first step done by fingers: the fire mage onto the battle grid and its wave played.
    void PlayFirstStep() {
        DraggableObject* fireMage = Tutorial()->spawnedHero.Get();
        ASSERT_NE(fireMage, nullptr);
        ASSERT_TRUE(DragToBattle(*fireMage));
        PlayWave();
    }
};

struct TutorialFixture : GameFixture {
    const HeroStatSO* FireMage() const { return &db.tutorial().fireMageHero->stat; }
    const HeroStatSO* LightningMage() const { return &db.tutorial().lightningMageHero->stat; }
};

}  // namespace

TEST(GameplayTutorialProgress, IsFinishedOnlyPastTheThirdWave) {
    gk::test::ScopedDataDirectory dir;
    EXPECT_FALSE(GameplayTutorialManager::IsGameplayTutorialFinished());  // a fresh install
    for (const auto& [stored, finished] : {std::pair{0, false}, {1, false}, {2, false}, {3, true}, {10, true}}) {
        engine::Preferences::SetInt(GameplayTutorialManager::SAVE_NAME, stored);
        EXPECT_EQ(GameplayTutorialManager::IsGameplayTutorialFinished(), finished) << stored;
    }
}

TEST_F(TutorialFixture, ANewPlayersFirstBattleTeachesTheGameThroughFingers) {
    gk::test::ScopedDataDirectory dir;
    Launch game(db);
    ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE)) << "the menu did not send the new player into the tutorial";
    GameplayTutorialManager* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(game.h.HasLog("TutorialStart"));

    // 1. Placing: the fire mage waits on the backpack, the hand leads it to the grid, no start.
    DraggableObject* fireMage = tutorial->spawnedHero.Get();
    ASSERT_NE(fireMage, nullptr);
    EXPECT_EQ(fireMage->GetPlacedGrid(), BackpackManager::Instance()->backpackGrid.Get());
    EXPECT_EQ(HeroesOf(FireMage()), 1);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(tutorial->prompt, TutorialPrompt::DragHero);
    EXPECT_EQ(tutorial->dragTarget.Get(), tutorial->gameplayGridPoint.Get());
    EXPECT_FALSE(StartButtonShown());
    EXPECT_EQ(Prompt(), db.tutorial().texts.placeHero);
    ASSERT_TRUE(game.DragToBattle(*fireMage));
    EXPECT_TRUE(StartButtonShown());
    EXPECT_EQ(tutorial->prompt, TutorialPrompt::StartWave);
    EXPECT_EQ(tutorial->pointedObject.Get(), &tutorial->startWaveButtonText->transform());
    EXPECT_EQ(Prompt(), "");
    game.PlayWave();
    EXPECT_EQ(engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME), 1);

    // 2. The special attack: a lightning mage; the start shows once both fight.
    DraggableObject* lightning = tutorial->spawnedHero.Get();
    ASSERT_NE(lightning, nullptr);
    EXPECT_EQ(HeroesOf(LightningMage()), 1);
    EXPECT_FALSE(StartButtonShown());
    ASSERT_TRUE(game.DragToBattle(*lightning));
    EXPECT_TRUE(StartButtonShown());
    EXPECT_EQ(Prompt(), db.tutorial().texts.bigHeroes);
    game.TapStart();
    // A few seconds in, with a target, the game stands still until the player fires.
    ASSERT_TRUE(game.StepUntil([&] { return tutorial->isFrozen(); }, WAVE_FRAMES));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(Prompt(), db.tutorial().texts.fireSpecial);
    ASSERT_EQ(tutorial->prompt, TutorialPrompt::FireSpecial);
    ASSERT_NE(tutorial->pointedObject.Get(), nullptr);
    HeroSpecialAttack* special = lightning->gameObject().GetComponentInChildren<HeroSpecialAttack>();
    ASSERT_NE(special, nullptr);
    int fired = 0;
    special->SpecialAttackPerformedEvent.Subscribe([&](HeroSpecialAttack*) { ++fired; }, nullptr);
    // Still frozen: nothing happens without the player, while the hand pulses on real time, one
    // pulse only.
    engine::Transform& hand = tutorial->tutorialHand->transform();
    const float scaleBefore = hand.localScale().x;
    game.h.Step(15);
    EXPECT_NE(hand.localScale().x, scaleBefore);
    EXPECT_EQ(game.h.engine().tweens().ActiveCount(&hand), 1);
    game.h.Step(45);
    EXPECT_TRUE(tutorial->isFrozen());
    EXPECT_EQ(fired, 0);
    game.fingers.Tap(CentreOf(tutorial->pointedObject->gameObject()));
    ASSERT_TRUE(game.StepUntil([&] { return !tutorial->isFrozen(); }, 120));
    game.h.Step(2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(Prompt(), "");
    ASSERT_TRUE(game.StepUntil([] { return !WaveActive(); }, WAVE_FRAMES));
    game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME), 2);

    // 3. Merging: a second lightning mage led onto the first; the result is a level-1 fire mage.
    DraggableObject* second = tutorial->spawnedHero.Get();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, lightning);
    EXPECT_EQ(tutorial->dragTarget.Get(), &lightning->transform());
    EXPECT_EQ(Prompt(), db.tutorial().texts.mergeHeroes);
    EXPECT_FALSE(StartButtonShown());
    game.Drag(second->transform().position(), lightning->transform().position());
    EXPECT_TRUE(StartButtonShown());
    ASSERT_EQ(Heroes().size(), 2u);
    HeroMergeController* merged = lightning->GetMergeController();
    EXPECT_EQ(merged->mergeLevel, 1);
    EXPECT_EQ(merged->GetHeroStatSO(), FireMage());

    // The last wave ends the tutorial; the win popup leads to the menu with level 1 next.
    game.TapStart();
    ASSERT_TRUE(game.StepUntil([] { return WinPopup::Instance() && WinPopup::Instance()->isShown; }, WAVE_FRAMES));
    EXPECT_EQ(engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME), GameplayTutorialManager::LEVEL_FINISHED);
    EXPECT_TRUE(game.h.HasLog("TutorialComplete"));
    game.h.Step(SETTLE_FRAMES);
    game.fingers.Tap(CentreOf(WinPopup::Instance()->continueButton->gameObject()));
    ASSERT_TRUE(game.StepUntil([&] { return game.Scene() == MENU_SCENE; }, 1200));
    game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(game.Scene(), MENU_SCENE);  // no second redirect
    LevelDisplayer* caption = game.h.engine().FindObjectOfType<LevelDisplayer>();
    ASSERT_TRUE(caption && caption->levelText);
    EXPECT_EQ(caption->levelText->text(), "1-" + db.levels()[1].name);
    EXPECT_EQ(gk::test::ErrorLogs(game.h), "");
}

TEST_F(TutorialFixture, QuittingMidwayResumesOrRestartsTheStepOfTheBattle) {
    const struct {
        const char* what;
        bool quitDuringTheSecondWave;  // else between the first two waves
        bool loseTheBattleRecords;     // the resume files are gone, the progress is not
        int step;                      // where the tutorial stands again
        int lightningMages;            // on the board once it stands there
    } cases[] = {
        {"between waves", false, false, GameplayTutorialManager::SECOND_WAVE, 1},
        {"during a wave", true, false, GameplayTutorialManager::SECOND_WAVE, 1},
        {"with the battle's records lost", false, true, GameplayTutorialManager::FIRST_WAVE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gk::test::ScopedDataDirectory dir;
        {
            Launch game(db);
            ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
            game.PlayFirstStep();
            if (c.quitDuringTheSecondWave) {
                ASSERT_TRUE(game.DragToBattle(*Tutorial()->spawnedHero.Get()));
                game.TapStart();
                game.h.Step(120);
                ASSERT_TRUE(WaveActive());
            }
        }  // quit
        if (c.loseTheBattleRecords) ResumeDataManager::ClearResumeData();
        dir.Reopen();

        Launch game(db);
        ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
        GameplayTutorialManager* tutorial = Tutorial();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->tutorialIndex, c.step);
        EXPECT_EQ(engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME), c.step);
        EXPECT_EQ(WaveManager::Instance()->GetCurrentWaveIndex(), c.step);
        EXPECT_EQ(HeroesOf(FireMage()), 1);
        EXPECT_EQ(HeroesOf(LightningMage()), c.lightningMages);
        // The step can be finished: its hero to the grid shows the start button.
        DraggableObject* hero = tutorial->spawnedHero.Get();
        ASSERT_NE(hero, nullptr);
        EXPECT_FALSE(StartButtonShown());
        ASSERT_TRUE(game.DragToBattle(*hero));
        EXPECT_TRUE(StartButtonShown());
        EXPECT_EQ(gk::test::ErrorLogs(game.h), "");
    }
}

TEST_F(TutorialFixture, AFullBackpackHoldsTheStepsHeroUntilThereIsRoom) {
    gk::test::ScopedDataDirectory dir;
    Launch game(db);
    ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
    ASSERT_TRUE(game.DragToBattle(*Tutorial()->spawnedHero.Get()));
    game.TapStart();
    // While the first wave runs, other heroes fill every column of the hidden backpack.
    BackpackManager* roster = BackpackManager::Instance();
    GridController* backpack = roster->backpackGrid.Get();
    const HeroStatSO* filler = FireMage();
    std::vector<GridCell*> cells;
    std::vector<DraggableObject*> fillers;
    while (backpack->TryGetEmptyGridCells(filler->GetHeroGridSize(), cells)) {
        engine::GameObject& object = engine::Instantiate(*filler->heroTemplate, glm::vec3(0.0f, 1.0f, 0.0f),
                                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), roster->heroHolder.Get());
        fillers.push_back(object.GetComponent<DraggableObject>());
        fillers.back()->PlaceObject(cells);
    }
    ASSERT_FALSE(fillers.empty());
    ASSERT_TRUE(game.StepUntil([] { return !WaveActive(); }, WAVE_FRAMES));
    game.h.Step(SETTLE_FRAMES);

    // No room: nothing is spawned over the heroes there, and no wave can start.
    GameplayTutorialManager* tutorial = Tutorial();
    EXPECT_EQ(tutorial->tutorialIndex, GameplayTutorialManager::SECOND_WAVE);
    EXPECT_EQ(HeroesOf(LightningMage()), 0);
    EXPECT_FALSE(StartButtonShown());
    // A filler moved to the battle grid makes room: the lightning mage appears there at once.
    ASSERT_TRUE(game.DragToBattle(*fillers.front()));
    EXPECT_EQ(HeroesOf(LightningMage()), 1);
    DraggableObject* lightning = tutorial->spawnedHero.Get();
    ASSERT_NE(lightning, nullptr);
    EXPECT_EQ(lightning->GetPlacedGrid(), backpack);
    EXPECT_FALSE(StartButtonShown());
    ASSERT_TRUE(game.DragToBattle(*lightning));
    EXPECT_TRUE(StartButtonShown());
    EXPECT_EQ(gk::test::ErrorLogs(game.h), "");
}

TEST_F(TutorialFixture, TheTutorialsHeroCannotBeErasedAndIsSpawnedAgainIfItGoes) {
    gk::test::ScopedDataDirectory dir;
    Launch game(db);
    ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
    GameplayTutorialManager* tutorial = Tutorial();
    DraggableObject* fireMage = tutorial->spawnedHero.Get();
    ASSERT_NE(fireMage, nullptr);

    // Dropped on the eraser it goes back to the backpack, and the hand leads it again.
    const GridController* eraser = BackpackManager::Instance()->eraserGrid.Get();
    game.Drag(fireMage->transform().position(), eraser->transform().position());
    EXPECT_FALSE(fireMage->IsRemoved());
    EXPECT_EQ(fireMage->GetPlacedGrid(), BackpackManager::Instance()->backpackGrid.Get());
    EXPECT_EQ(tutorial->prompt, TutorialPrompt::DragHero);
    EXPECT_EQ(tutorial->pointedObject.Get(), &fireMage->transform());
    // Put down on other room of the backpack, it is led again: the hand runs one pulse and one
    // drag, not the old ones beside the new.
    GridController* backpack = BackpackManager::Instance()->backpackGrid.Get();
    std::vector<GridCell*> room;
    ASSERT_TRUE(backpack->TryGetEmptyGridCells(fireMage->gridSize, room));
    glm::vec3 roomCentre(0.0f);
    for (const GridCell* cell : room) roomCentre += cell->transform().position() / static_cast<float>(room.size());
    game.fingers.Drag(ScreenOf(fireMage->transform().position()), ScreenOf(roomCentre), 8);
    game.h.Step(20);
    ASSERT_EQ(fireMage->GetPlacedGrid(), backpack);
    ASSERT_EQ(fireMage->GetPlacedGridCells().front().Get(), room.front());
    engine::Transform& hand = tutorial->tutorialHand->transform();
    EXPECT_EQ(game.h.engine().tweens().ActiveCount(&hand), 1);
    EXPECT_EQ(game.h.engine().tweens().ActiveCount(hand.parent()), 1);
    // The drag starts at the hero again, not where the previous drag had led.
    const glm::vec2 gridPoint = ScreenOf(tutorial->gameplayGridPoint->position());
    EXPECT_GT(glm::distance(glm::vec2(hand.parent()->position()), gridPoint), 10.0f);

    // Taken out of the battle all the same, another one comes.
    BackpackManager::Instance()->RemoveHero(fireMage);
    game.h.Step(3);
    DraggableObject* again = tutorial->spawnedHero.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, fireMage);
    EXPECT_EQ(HeroesOf(FireMage()), 1);
    ASSERT_TRUE(game.DragToBattle(*again));
    EXPECT_TRUE(StartButtonShown());
}

TEST_F(TutorialFixture, AStepWhoseTargetHasGoneEndsCleanly) {
    // The special-attack step: its lightning mage leaves the battle during the wave.
    {
        SCOPED_TRACE("special attack without its hero");
        gk::test::ScopedDataDirectory dir;
        Launch game(db);
        ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
        game.PlayFirstStep();
        DraggableObject* lightning = Tutorial()->spawnedHero.Get();
        ASSERT_TRUE(game.DragToBattle(*lightning));
        game.TapStart();
        game.h.Step(30);
        BackpackManager::Instance()->RemoveHero(lightning);
        ASSERT_TRUE(game.StepUntil([] { return !WaveActive(); }, WAVE_FRAMES));
        EXPECT_FALSE(Tutorial()->isFrozen());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_NE(Prompt(), db.tutorial().texts.fireSpecial);
        EXPECT_EQ(gk::test::ErrorLogs(game.h), "");
    }
    // The merge step with no lightning mage to merge onto (the roster was stored a wave earlier
    // than the wave, as a kill between the two writes leaves it).
    {
        SCOPED_TRACE("merge without a hero to merge onto");
        gk::test::ScopedDataDirectory dir;
        {
            Launch game(db);
            ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
            game.PlayFirstStep();
        }
        WaveManager::Data wave;
        wave.waveIndex = GameplayTutorialManager::THIRD_WAVE;
        ResumeDataManager::Save(WaveManager::SAVE_NAME, wave);
        engine::Preferences::SetInt(GameplayTutorialManager::SAVE_NAME, GameplayTutorialManager::THIRD_WAVE);
        dir.Reopen();
        Launch game(db);
        ASSERT_TRUE(game.StartInto(TUTORIAL_SCENE));
        GameplayTutorialManager* tutorial = Tutorial();
        EXPECT_EQ(tutorial->tutorialIndex, GameplayTutorialManager::THIRD_WAVE);
        EXPECT_EQ(Heroes().size(), 1u);  // the fire mage; nothing spawned
        EXPECT_TRUE(StartButtonShown());
        EXPECT_FALSE(HandShown());
        EXPECT_EQ(Prompt(), "");
        game.PlayWave();
        EXPECT_EQ(engine::Preferences::GetInt(GameplayTutorialManager::SAVE_NAME), GameplayTutorialManager::LEVEL_FINISHED);
    }
}

TEST_F(TutorialFixture, TheMenuSendsOnlyANewPlayerIntoTheTutorial) {
    const struct {
        const char* what;
        int tutorial;  // stored progress; -1: none
        int level;     // stored level counter
        int scene;
    } cases[] = {
        {"a new player", -1, 0, TUTORIAL_SCENE},
        {"quit in the middle", 1, 0, TUTORIAL_SCENE},
        {"finished", GameplayTutorialManager::LEVEL_FINISHED, 1, MENU_SCENE},
        // The progress lost, the levels kept: no free battle on every visit to the menu.
        {"progress lost", -1, 3, MENU_SCENE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gk::test::ScopedDataDirectory dir;
        if (c.tutorial >= 0) engine::Preferences::SetInt(GameplayTutorialManager::SAVE_NAME, c.tutorial);
        LevelStatusManager::Data status;
        status.currentLevel = c.level;
        SaveUtility::SaveToDisk(LevelStatusManager::SAVE_NAME, status);
        Launch game(db);
        game.StartInto(MENU_SCENE);
        game.h.Step(SETTLE_FRAMES);
        EXPECT_EQ(game.Scene(), c.scene);
    }
    // A menu opened on its own, not through the entry scene, stays the menu (a developer's
    // --scene menu, a test of the menu).
    gk::test::ScopedDataDirectory dir;
    Launch game(db);
    game.h.engine().LoadSceneNow(MENU_SCENE);
    game.h.Step(SETTLE_FRAMES);
    EXPECT_EQ(game.Scene(), MENU_SCENE);
}

// Quit on the win popup: the progress says finished but the level counter still points at the
// tutorial's level. Played again from the menu's button, it teaches again rather than leaving a
// board nobody can put a hero on (it has no offer of heroes).
TEST_F(TutorialFixture, TheTutorialsLevelPlayedAgainTeachesAgain) {
    gk::test::ScopedDataDirectory dir;
    engine::Preferences::SetInt(GameplayTutorialManager::SAVE_NAME, GameplayTutorialManager::LEVEL_FINISHED);
    Launch game(db);
    ASSERT_TRUE(game.StartInto(MENU_SCENE));
    ASSERT_EQ(game.Scene(), MENU_SCENE);
    // The day's reward greets the launch; closed first, as a player would.
    if (PopupHider* closer = gk::test::GameInstance::DailyPopupCloser()) {
        game.fingers.Tap(CentreOf(closer->gameObject()));
        game.h.Step(SETTLE_FRAMES);
    }
    LevelSelectionController* play = game.h.engine().FindObjectOfType<LevelSelectionController>();
    ASSERT_TRUE(play && play->playButton);
    game.fingers.Tap(CentreOf(play->playButton->gameObject()));
    ASSERT_TRUE(game.StepUntil([&] { return game.Scene() == TUTORIAL_SCENE && Tutorial(); }, 1200));
    game.h.Step(SETTLE_FRAMES);
    GameplayTutorialManager* tutorial = Tutorial();
    EXPECT_EQ(tutorial->tutorialIndex, GameplayTutorialManager::FIRST_WAVE);
    DraggableObject* fireMage = tutorial->spawnedHero.Get();
    ASSERT_NE(fireMage, nullptr);
    ASSERT_TRUE(game.DragToBattle(*fireMage));
    EXPECT_TRUE(StartButtonShown());
}
