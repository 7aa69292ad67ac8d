// The screenshots of the game's readable-at-a-glance points, each posed in the real scenes from
// the shipped content by fingers (or the autoplay bot, for a won level) and checked for what the
// picture must show before it is drawn offscreen. `scripts/shots.sh` writes them to docs/screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "battle/EnemyPathManager.h"
#include "battle/LevelStatusManager.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "battle/WinPopup.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "heroes/BackpackManager.h"
#include "heroes/DragManager.h"
#include "heroes/DraggableObject.h"
#include "heroes/GridCell.h"
#include "heroes/GridController.h"
#include "heroes/GameplayTutorialManager.h"
#include "heroes/GridLayout.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroMergeFeedback.h"
#include "heroes/HeroSpecialAttackButton.h"
#include "heroes/MergeTextPoolable.h"
#include "progression/HeroCardItemSO.h"
#include "progression/ItemLister.h"
#include "progression/LevelDisplayer.h"
#include "tests/shots/PosedGame.h"

using namespace game;
using gk::test::HueShare;
using gk::test::Pixels;
using gk::test::PosedGame;
using gk::test::ScreenOf;
using gk::test::SquareAround;

namespace {

constexpr glm::vec3 GREEN{0, 1, 0};
constexpr glm::vec3 RED{1, 0, 0};

int Area(const DraggableObject& hero) { return hero.gridSize.x * hero.gridSize.y; }

// The heroes of the battle that rest on a grid, offered or fighting.
std::vector<DraggableObject*> RestingHeroes() {
    std::vector<DraggableObject*> heroes;
    engine::Transform* holder = BackpackManager::Instance()->heroHolder.Get();
    for (int i = 0; holder && i < holder->childCount(); ++i) {
        DraggableObject* hero = holder->GetChild(i)->gameObject().GetComponent<DraggableObject>();
        if (hero && hero->enabled() && !hero->IsRemoved() && hero->GetPlacedGrid()) heroes.push_back(hero);
    }
    return heroes;
}

// The size on screen of one battle cell around `cell`, for pixel checks of what lies on it.
float CellPixels(const GridCell& cell) {
    const GridLayout* layout = engine::Engine::Current().FindObjectOfType<GridLayout>();
    const float size = layout ? layout->cellSize.x : 1.0f;
    const glm::vec3 at = cell.transform().position();
    return glm::length(ScreenOf(at + glm::vec3(size * 0.5f, 0, 0)) -
                       ScreenOf(at - glm::vec3(size * 0.5f, 0, 0)));
}

}  // namespace

TEST_F(PosedGame, DragPreviewGreen) {
    EnterLevel(1);
    DraggableObject* hero = OfferedHero(0);
    ASSERT_NE(hero, nullptr);
    const std::vector<GridCell*> room = FreeRoomFor(*hero);
    ASSERT_FALSE(room.empty());
    PickUpAndCarry(*hero, CentreOf(room));

    DragManager* drag = DragManager::Instance();
    ASSERT_EQ(drag->DraggedHero(), hero);
    EXPECT_EQ(drag->preview, DropOutcome::Place);
    const Pixels frame = Shoot("drag-preview-green");
    // The ghost tints the cells it would take; the carried model covers only their middle.
    for (const GridCell* cell : room)
        EXPECT_GT(HueShare(frame, SquareAround(ScreenOf(cell->transform().position()), CellPixels(*cell)), GREEN), 0.2f);
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_F(PosedGame, DragPreviewRed) {
    EnterLevel(1);
    DraggableObject* hero = OfferedHero(0);
    ASSERT_NE(hero, nullptr);
    // The first locked cell in row order, whatever order the grid keeps its cells in.
    const GridCell* locked = nullptr;
    glm::ivec3 lockedKey(0);
    for (const auto& [key, ref] : BackpackManager::Instance()->gameplayGrid->cellDictionary)
        if (ref && ref->isLocked &&
            (!locked || std::tie(key.z, key.y, key.x) < std::tie(lockedKey.z, lockedKey.y, lockedKey.x))) {
            locked = ref.Get();
            lockedKey = key;
        }
    ASSERT_NE(locked, nullptr) << "the battle grid has no locked cell";
    PickUpAndCarry(*hero, locked->transform().position());

    DragManager* drag = DragManager::Instance();
    ASSERT_EQ(drag->DraggedHero(), hero);
    EXPECT_TRUE(drag->preview == DropOutcome::Locked || drag->preview == DropOutcome::NoRoom)
        << static_cast<int>(drag->preview);
    const Pixels frame = Shoot("drag-preview-red");
    EXPECT_GT(HueShare(frame, SquareAround(ScreenOf(locked->transform().position()), CellPixels(*locked)), RED), 0.2f);
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_F(PosedGame, MergeMidFlash) {
    EnterLevel(1);
    // Offers come until two equal heroes stand on the grids; the others go to the battle grid.
    DraggableObject* merged = nullptr;
    DraggableObject* kept = nullptr;
    for (int round = 0; round < 8 && !kept; ++round) {
        const std::vector<DraggableObject*> heroes = RestingHeroes();
        for (DraggableObject* a : heroes)
            for (DraggableObject* b : heroes)
                if (!kept && a != b && a->GetPlacedGrid() != BackpackManager::Instance()->gameplayGrid.Get() &&
                    a->GetMergeController()->IsMergeableWith(b)) {
                    merged = a;
                    kept = b;
                }
        if (kept) break;
        for (size_t i = 0; DraggableObject* offered = OfferedHero(i); ++i)
            if (const std::vector<GridCell*> room = FreeRoomFor(*offered); !room.empty()) {
                DragAndDrop(*offered, CentreOf(room));
                break;
            }
        Summon();
    }
    ASSERT_NE(kept, nullptr) << "no two equal heroes were offered";
    HeroMergeFeedback* feedback = kept->gameObject().GetComponentInChildren<HeroMergeFeedback>();
    ASSERT_NE(feedback, nullptr);
    DragAndDrop(*merged, kept->transform().position());
    h().Step(4);

    EXPECT_EQ(kept->GetMergeController()->mergeLevel, 1);
    EXPECT_GT(feedback->flash(), 0.4f) << "the flash is over";
    EXPECT_TRUE(feedback->isPopping());
    std::vector<MergeTextPoolable*> labels;
    h().engine().FindObjectsOfType(labels, true);
    int shown = 0;
    for (const MergeTextPoolable* label : labels) shown += label->insidePool ? 0 : 1;
    EXPECT_EQ(shown, 1) << "the merge label";
    Shoot("merge-mid-flash");
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_F(PosedGame, SpecialsTwoReady) {
    EnterLevel(1);
    GridController* battle = BackpackManager::Instance()->gameplayGrid.Get();
    // Heroes of more than one cell bring specials: two of them go to the battle grid.
    int large = 0;
    for (int round = 0; round < 10 && large < 2; ++round) {
        bool placed = false;
        for (size_t i = 0; DraggableObject* offered = OfferedHero(i); ++i)
            if (Area(*offered) > 1)
                if (const std::vector<GridCell*> room = FreeRoomFor(*offered); !room.empty()) {
                    DragAndDrop(*offered, CentreOf(room));
                    large += offered->GetPlacedGrid() == battle ? 1 : 0;
                    placed = true;
                    break;
                }
        if (!placed && !Summon()) break;
    }
    ASSERT_EQ(large, 2) << "the offers brought too few large heroes";

    // Waves run until both specials are charged during one; the buttons show only in a wave.
    auto ready = [] {
        std::vector<HeroSpecialAttackButton*> buttons;
        engine::Engine::Current().FindObjectsOfType(buttons);
        std::vector<HeroSpecialAttackButton*> charged;
        for (HeroSpecialAttackButton* button : buttons)
            if (button->IsReady()) charged.push_back(button);
        return charged;
    };
    WaveManager* waves = WaveManager::Instance();
    StartWaveButton* start = h().engine().FindObjectOfType<StartWaveButton>(true);
    ASSERT_NE(start, nullptr);
    const double until = engine::Time::time() + 90.0;
    while (engine::Time::time() < until && !(waves->IsWaveActive() && ready().size() >= 2)) {
        if (!waves->IsWaveActive() && start->startButton->gameObject().activeInHierarchy())
            fingers->Tap(ScreenCentreOf(*start->startButton));
        h().Step(10);
    }
    const std::vector<HeroSpecialAttackButton*> charged = ready();
    ASSERT_GE(charged.size(), 2u);
    h().Step(SETTLE_FRAMES / 2);  // the bar fades in with the wave
    const Pixels frame = Shoot("specials-two-ready");
    for (const HeroSpecialAttackButton* button : charged) {
        const engine::Rect rect = engine::GetRectTransform(button->gameObject())->ScreenRect();
        EXPECT_GT(rect.width, 20.0f);
        EXPECT_GT(frame.DistinctColors(rect), 12) << "a ready button is drawn";
    }
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_F(PosedGame, WinPopup) {
    EnterLevel(1);
    // The bot plays the first level until it is won; the popup is then left open.
    ASSERT_TRUE(BotPlaysUntilWon()) << "the first level was not won";
    WinPopup* win = WinPopup::Instance();

    bool heroCard = false;
    for (const auto& shown : win->rewardLister->displayedItems)
        heroCard = heroCard || (shown && dynamic_cast<const HeroCardItemSO*>(shown->displayedItem.itemSO));
    EXPECT_TRUE(heroCard) << "the rewards list no hero card";
    const Pixels frame = Shoot("win-popup");
    EXPECT_GT(frame.DistinctColors(engine::GetRectTransform(win->continueButton->gameObject())->ScreenRect()), 8);
    EXPECT_EQ(game->ErrorLogs(), "");
}

namespace {

// A level's battle as it starts: the road is drawn along the enemies' path, in one colour that
// stands out from the ground beside it. The last stretch ends under the castle and is left out.
void ExpectRoadAlongThePath(const Pixels& frame) {
    const EnemyPathManager* path = EnemyPathManager::Instance();
    ASSERT_NE(path, nullptr);
    const std::vector<glm::vec3>& points = path->pathPoses;
    ASSERT_GE(points.size(), 3u);
    std::vector<glm::vec3> road;
    for (size_t i = 0; i + 2 < points.size(); ++i) road.push_back(frame.At(ScreenOf((points[i] + points[i + 1]) * 0.5f)));
    for (size_t i = 1; i < road.size(); ++i) EXPECT_LT(glm::length(road[i] - road[0]), 0.15f) << "stretch " << i;
    // Beside the first stretch, on the side away from the rest of the board.
    const glm::vec3 along = glm::normalize(points[1] - points[0]);
    const glm::vec3 side = glm::normalize(glm::cross(along, glm::vec3(0, 1, 0))) * 2.5f;
    const glm::vec3 middle = (points[0] + points[1]) * 0.5f;
    const float contrast = std::max(glm::length(frame.At(ScreenOf(middle + side)) - road[0]),
                                    glm::length(frame.At(ScreenOf(middle - side)) - road[0]));
    EXPECT_GT(contrast, 0.08f) << "the road does not stand out from the ground";
}

}  // namespace

TEST_F(PosedGame, LevelMapFirst) {
    ASSERT_TRUE(PlayFromMenu(1));
    ExpectRoadAlongThePath(Shoot("level-map-1"));
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_F(PosedGame, LevelMapFifth) {
    ASSERT_TRUE(PlayFromMenu(5));
    ExpectRoadAlongThePath(Shoot("level-map-5"));
    EXPECT_EQ(game->ErrorLogs(), "");
}

TEST_F(PosedGame, MenuLevelCard) {
    SetStoredLevel(2);
    ASSERT_TRUE(LaunchToMenu());
    LevelDisplayer* card = h().engine().FindObjectOfType<LevelDisplayer>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->levelText->text(), "2-" + LevelStatusManager::Instance()->levelInfos[2].name);
    const Pixels frame = Shoot("menu-level-card");
    EXPECT_GT(frame.DistinctColors(engine::GetRectTransform(card->bg->gameObject())->ScreenRect()), 8);
    EXPECT_EQ(game->ErrorLogs(), "");
}

// A new player's first battle: the hand drags from the first hero to the battle grid under the
// standing prompt.
TEST_F(PosedGame, TutorialStep) {
    engine::Preferences::SetInt(GameplayTutorialManager::SAVE_NAME, 0);
    SetStoredLevel(0);
    h().engine().LoadSceneNow(game::BOOTSTRAP_SCENE);
    GameplayTutorialManager* tutorial = nullptr;
    for (int i = 0; i < 1200 && !(tutorial && tutorial->prompt == TutorialPrompt::DragHero); ++i) {
        h().Step();
        tutorial = h().engine().activeScene().buildIndex() == game::TUTORIAL_SCENE
                       ? h().engine().FindObjectOfType<GameplayTutorialManager>()
                       : nullptr;
    }
    ASSERT_TRUE(tutorial && tutorial->prompt == TutorialPrompt::DragHero) << "the tutorial's first step did not come";
    h().Step(SETTLE_FRAMES);  // the hand on its way from the hero to the grid
    ASSERT_TRUE(tutorial->tutorialHand && tutorial->tutorialHand->gameObject().activeInHierarchy());
    const Pixels frame = Shoot("tutorial-step");
    EXPECT_GT(frame.DistinctColors(engine::GetRectTransform(tutorial->tutorialHand->gameObject())->ScreenRect()), 2)
        << "the hand is drawn";
    EXPECT_EQ(game->ErrorLogs(), "");
}
