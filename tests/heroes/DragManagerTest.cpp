// Dragging heroes with scripted fingers through the touch surface and the camera: pick-up,
// carrying, drops on free, occupied, locked and missing cells, the eraser, merges, taps, focus
// loss and a second finger on the interface.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/SpawnerSO.h"
#include "battle/WaveManager.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/heroes/HeroBoard.h"

using namespace game;
using heroes_test::HeroBoard;

namespace {

// Compares the three axes apart, so a failure names the axis that is off. The default tolerance of
// 0.001 allows for the rounding a position picks up on its way from world to screen and back
// through the camera.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Adds event counters and a check of the resting state to the shared board. The tests steer the
// board with fingers and then read the results from the heroes, the cells and the drag manager.
// The table tests call Build() again for each case, so a case starts from its own board.
class DragManagerTest : public HeroBoard {
protected:
    // Counts the placements of a hero.
    int& CountPlacements(DraggableObject& hero) {
        // The integer lives on the heap, so the reference returned and the pointer held by the
        // subscription stay valid when the vector grows. Old counters are kept until the fixture
        // ends, so a hero of an earlier case never writes to freed memory.
        placements.push_back(std::make_unique<int>(0));
        int* counter = placements.back().get();
        // Counting starts here, so the tests spawn the hero first and subscribe afterwards: a
        // count of 1 then means one drop.
        hero.ObjectPlacedEvent.Subscribe([counter](DraggableObject*) { ++*counter; });
        return *counter;
    }
    // Counts how often the backpack reports a changed number of active heroes, whatever the
    // change, so call it after spawning. The returned reference is the fixture's one counter, and
    // a further call sets it back to 0.
    int& CountRemovals() {
        removals = 0;
        static_cast<void>(backpack->ActiveHeroCountUpdatedEvent.Subscribe([this] { ++removals; }));
        return removals;
    }

    // Returns a copy, taken before a drag to remember the home cells, because the hero's own list
    // changes once it is placed elsewhere. The footprint order is kept, and ExpectResting compares
    // it.
    static std::vector<GridCell*> Cells(const DraggableObject& hero) {
        std::vector<GridCell*> cells;
        for (const auto& ref : hero.GetPlacedGridCells()) cells.push_back(ref.Get());
        return cells;
    }

    // Checks both directions of the link: the hero lists exactly these cells in this order, and
    // these cells name the hero. The position is the hero's own, which is 1 above the centre of
    // its footprint. Cells the hero has left are not looked at, so a test that moves a hero checks
    // those itself.
    void ExpectResting(const DraggableObject& hero, const std::vector<GridCell*>& cells, const glm::vec3& position) {
        ExpectNear(hero.transform().position(), position);
        EXPECT_EQ(Cells(hero), cells);
        for (GridCell* cell : cells) EXPECT_EQ(cell->GetPlacedObject(), &hero);
        // During a drag the indicator is detached and lies on the cells, so a finished drag has to
        // hand it back to the hero, shown and at its usual height.
        const engine::Transform& indicator = *hero.gridIndicator;
        EXPECT_TRUE(indicator.IsChildOf(hero.transform()));
        EXPECT_TRUE(indicator.gameObject().activeSelf());
        ExpectNear(indicator.localPosition(), {0, DraggableObject::INDICATOR_HEIGHT, 0});
    }

    // Taken before a hero is spawned and compared after it has gone, this total shows whether
    // something that came with the hero, such as its indicator, stayed behind in the scene.
    size_t ObjectCount() { return h.engine().activeScene().objectCount(); }

    std::vector<std::unique_ptr<int>> placements;
    int removals = 0;
};

}  // namespace

TEST_F(DragManagerTest, APickedUpHeroFollowsTheFingerAndShowsTheCellsItWouldCover) {
    Build();
    DraggableObject& hero = SpawnHero(*backpackGrid, {2, 1}, {0, 0});
    const std::vector<GridCell*> home = Cells(hero);
    fingers.Press(0, ScreenOfHero(hero)).Step();
    EXPECT_EQ(drag->DraggedHero(), &hero);

    const glm::vec3 over = FootprintCentre(*battle, {2, 1}, {1, 1});  // (3, 0, −2)
    const glm::vec2 from = ScreenOfHero(hero);
    // Moves in four equal parts with a frame after each, so the hero is carried rather than thrown
    // across in one jump. At i = 4 the factor is 1 and the finger is exactly on the target.
    for (int i = 1; i <= 4; ++i) fingers.Move(0, from + (ScreenOf(over) - from) * (i / 4.0f)).Step();
    // The hero floats at height 1 under the finger, while its indicator lies on the cells at
    // height 0, centred between columns 1 and 2.
    ExpectNear(hero.transform().position(), {over.x, 1, over.z});
    const engine::Transform& indicator = *hero.gridIndicator;
    EXPECT_EQ(indicator.parent(), nullptr);
    EXPECT_TRUE(indicator.gameObject().activeSelf());
    ExpectNear(indicator.position(), over);
    EXPECT_EQ(Cells(hero), home);  // its own cells stay held during the drag
    EXPECT_TRUE(hero.HasMoved());

    // A finger held still moves nothing and keeps the last ray.
    const engine::Ray ray = drag->lastRay;
    fingers.Step(3);
    ExpectNear(hero.transform().position(), {over.x, 1, over.z});
    // Compared exactly, not within a tolerance: with the finger still, the stored ray must not
    // change at all.
    EXPECT_EQ(drag->lastRay.direction, ray.direction);

    fingers.Move(0, ScreenOf({-8, -0.4f, -2})).Step();  // the ground beside the board
    // Off the grid the hero still follows the finger at height 1, but there are no cells to point
    // at, so the indicator is hidden.
    ExpectNear(hero.transform().position(), {-8, 1, -2});
    EXPECT_FALSE(indicator.gameObject().activeSelf());

    fingers.Release(0, ScreenOf({-8, -0.4f, -2})).Step();
    EXPECT_EQ(drag->DraggedHero(), nullptr);
    ExpectResting(hero, home, FootprintCentre(*backpackGrid, {2, 1}, {0, 0}) + glm::vec3(0, 1, 0));
}

TEST_F(DragManagerTest, DropOutcomes) {
    using CR = glm::ivec2;
    // Cells are 2 apart, so column 3 is centred on x 6 and ends at x 7. A {2, 1} footprint centred
    // on x 6.9 looks for cells at 5.9 and 7.9: the first is in column 3, the second is past the
    // edge, and the whole drop is refused.
    struct Case {
        const char* name;
        glm::ivec2 size;
        glm::vec3 target;              // footprint centre at release
        std::vector<CR> placedOnBattle;  // empty: the hero goes back home
    };
    // On the battle grid: an unequal hero (level 1) at column 1, row 0, and a lock on column 2, row 0.
    const Case cases[] = {
        {"free cell", {1, 1}, {0, 0, 0}, {CR(0, 0)}},
        {"free rectangle", {2, 1}, {1, 0, -4}, {CR(0, 2), CR(1, 2)}},
        {"tall footprint", {1, 2}, {6, 0, -3}, {CR(3, 1), CR(3, 2)}},
        {"occupied by an unequal hero", {1, 1}, {2, 0, 0}, {}},
        {"locked cell", {1, 1}, {4, 0, 0}, {}},
        {"partly off the grid", {2, 1}, {6.9f, 0, -2}, {}},
        {"outside any grid", {1, 1}, {-8, -0.4f, -2}, {}},
        {"between the grids", {1, 1}, {3, -0.4f, -7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first number is the cell's place counted from 1 along the row, the second the price:
        // 3 is column 2, row 0. Locks are read while the board is built, so they must be set
        // before Build().
        battleSetup.locks = {{3, 10}};
        Build();
        SpawnHero(*battle, {1, 1}, {1, 0}, 1);
        DraggableObject& hero = SpawnHero(*backpackGrid, c.size, {0, 0});
        // The home cells and position are noted before the drag, as they serve both ways: a
        // refused hero must be back on them, a placed one must have freed them.
        const std::vector<GridCell*> home = Cells(hero);
        const glm::vec3 homePos = hero.transform().position();
        int& placed = CountPlacements(hero);

        DragHeroTo(hero, c.target);

        if (c.placedOnBattle.empty()) {
            ExpectResting(hero, home, homePos);
            // Going back home is not a placement, so the event stays silent.
            EXPECT_EQ(placed, 0);
            continue;
        }
        std::vector<GridCell*> expected;
        for (CR cr : c.placedOnBattle) expected.push_back(Cell(*battle, cr.x, cr.y));
        // The first entry is the footprint's lowest column and row. For the tall hero that is (3,
        // 1): rows 1 and 2 lie at z −2 and −4, which gives the centre (6, 0, −3), the same as the
        // target.
        ExpectResting(hero, expected, FootprintCentre(*battle, c.size, c.placedOnBattle[0]) + glm::vec3(0, 1, 0));
        EXPECT_EQ(hero.GetPlacedGrid(), battle);
        EXPECT_EQ(placed, 1);
        for (GridCell* cell : home) EXPECT_TRUE(cell->IsAvailable());
        EXPECT_TRUE(hero.placementTween.IsActive());
    }
}

TEST_F(DragManagerTest, TheGhostShowsWhatTheDropWouldDoAndAFailedDropSaysWhy) {
    // The outcome depends on the carried footprint as well as on what lies below. Over column 3,
    // row 1 the one-cell hero merges with its equal, while the two-cell hero, centred on x 5 and
    // so covering columns 2 and 3, finds no room.
    struct Case {
        const char* name;
        glm::ivec2 size;
        glm::vec3 target;  // footprint centre while carried and at release
        DropOutcome outcome;
        const char* reason;  // nullptr: no toast
    };
    // On the battle grid: an unequal hero (level 1) at column 1, row 0, a lock on column 2, row 0
    // and an equal hero (level 0, one cell) at column 3, row 1.
    const Case cases[] = {
        {"fits", {1, 1}, {0, 0, 0}, DropOutcome::Place, nullptr},
        {"does not fit", {2, 1}, {6.9f, 0, -4}, DropOutcome::NoRoom, "Needs two free cells side by side"},
        {"locked", {1, 1}, {4, 0, 0}, DropOutcome::Locked, "This cell is locked"},
        {"equal hero", {1, 1}, {6, 0, -2}, DropOutcome::Merge, nullptr},
        {"over a hero of another shape", {2, 1}, {5, 0, -2}, DropOutcome::NoRoom, "Needs two free cells side by side"},
        {"another level", {1, 1}, {2, 0, 0}, DropOutcome::DifferentHero, "Different hero: cannot merge"},
        {"off the grid", {1, 1}, {-8, -0.4f, -2}, DropOutcome::OffGrid, nullptr},
        {"the eraser", {1, 1}, heroes_test::EraserOrigin(), DropOutcome::Erase, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battleSetup.locks = {{3, 10}};
        Build();
        SpawnHero(*battle, {1, 1}, {1, 0}, 1);
        SpawnHero(*battle, {1, 1}, {3, 1}, 0);
        DraggableObject& hero = SpawnHero(*backpackGrid, c.size, {0, 0});
        std::vector<engine::SpriteRenderer*> ghosts;
        hero.gridIndicator->gameObject().GetComponentsInChildren(ghosts, true);
        // The checks below use ghosts[0], so the test stops here unless there is exactly one ghost
        // sprite.
        ASSERT_EQ(ghosts.size(), 1u);

        const glm::vec2 from = ScreenOfHero(hero);
        fingers.Press(0, from).Step();
        for (int i = 1; i <= 4; ++i) fingers.Move(0, from + (ScreenOf(c.target) - from) * (i / 4.0f)).Step();
        // Read while the finger is still down: the preview has to name the outcome before the drop
        // happens. The toast after the release then shows that the drop took the same decision.
        EXPECT_EQ(drag->preview, c.outcome);
        EXPECT_EQ(hero.gridIndicator->gameObject().activeSelf(), c.outcome != DropOutcome::OffGrid);
        if (c.outcome != DropOutcome::OffGrid) {
            EXPECT_EQ(ghosts[0]->color, drag->PreviewColor(c.outcome));
        }
        fingers.Release(0, ScreenOf(c.target)).Step();

        // A toast belongs to a drop refused on the grid. Placing, merging, erasing and letting go
        // off the grid stay without one.
        EXPECT_EQ(toast->isShown, c.reason != nullptr);
        if (c.reason) {
            EXPECT_EQ(toast->messageLabel->text(), c.reason);
        }
    }
    // Three distinct colours: fits, merges, refused.
    EXPECT_NE(drag->PreviewColor(DropOutcome::Place), drag->PreviewColor(DropOutcome::Merge));
    EXPECT_NE(drag->PreviewColor(DropOutcome::Place), drag->PreviewColor(DropOutcome::Locked));
    EXPECT_NE(drag->PreviewColor(DropOutcome::Merge), drag->PreviewColor(DropOutcome::NoRoom));
    // Erasing has no colour of its own: although the drop goes through, it is shown like a refused
    // one.
    EXPECT_EQ(drag->PreviewColor(DropOutcome::Erase), drag->PreviewColor(DropOutcome::Locked));
}

TEST_F(DragManagerTest, AFailedDropExplainsItselfOnceAndTheGhostClearsWhenTheHeroRests) {
    battleSetup.locks = {{3, 10}};
    Build();
    DraggableObject& hero = SpawnHero(*backpackGrid, {1, 1}, {0, 0});
    std::vector<engine::SpriteRenderer*> ghosts;
    hero.gridIndicator->gameObject().GetComponentsInChildren(ghosts, true);
    ASSERT_EQ(ghosts.size(), 1u);

    // Carried over the lock for many frames: no toast until the drop, then one.
    const glm::vec2 from = ScreenOfHero(hero);
    const glm::vec2 lock = ScreenOf({4, 0, 0});
    fingers.Press(0, from).Step();
    for (int i = 1; i <= 4; ++i) fingers.Move(0, from + (lock - from) * (i / 4.0f)).Step();
    // The finger swings by one pixel, 0, 1, 0, 1 and so on, because a finger held still moves
    // nothing. This gives ten frames of real movement over the locked cell.
    for (int i = 0; i < 10; ++i) fingers.Move(0, lock + glm::vec2(static_cast<float>(i % 2), 0.0f)).Step();
    EXPECT_FALSE(toast->isShown);
    fingers.Release(0, lock).Step();
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(toast->messageLabel->text(), "This cell is locked");
    // The ghost sprite stays active on a resting hero, so it is hidden by an entirely transparent
    // colour.
    EXPECT_EQ(ghosts[0]->color, glm::vec4(0.0f));  // back home, the ghost is clear

    // A drop away from the grids puts the hero back silently, and a drop that works says nothing.
    DragHeroTo(hero, {-8, -0.4f, -2});
    // The label keeps its last text, so an unchanged message shows that this drop did not put up
    // another reason.
    EXPECT_EQ(toast->messageLabel->text(), "This cell is locked");
    DragHeroTo(hero, {0, 0, 0});
    EXPECT_EQ(hero.GetPlacedGrid(), battle);
    EXPECT_EQ(ghosts[0]->color, glm::vec4(0.0f));
    EXPECT_EQ(toast->messageLabel->text(), "This cell is locked");
}

TEST_F(DragManagerTest, TheEraserLightsUpOnlyWhileAHeroIsCarriedOverIt) {
    Build();
    DraggableObject& hero = SpawnHero(*battle, {1, 1}, {0, 0});
    // After the drop the hero no longer exists and its plain reference must not be used. The Ref
    // turns empty instead, which is what the last check reads.
    engine::Ref<DraggableObject> ref(hero);
    const engine::SpriteRenderer& glow = *eraser->eraserGridCell->hoverGlow;
    const glm::vec4 clear(0.0f);
    EXPECT_EQ(glow.color, clear);

    const glm::vec2 from = ScreenOfHero(hero);
    const glm::vec2 bin = ScreenOf(heroes_test::EraserOrigin());
    fingers.Press(0, from).Step();
    for (int i = 1; i <= 4; ++i) fingers.Move(0, from + (bin - from) * (i / 4.0f)).Step();
    EXPECT_EQ(glow.color, DragFeedbackLook{}.eraserHoverColor);
    // The glow has to follow the finger in both directions: out when the hero leaves the eraser,
    // on again when it returns, and out for good after the drop, when no hero is left to leave it.
    fingers.Move(0, ScreenOf({0, 0, -2})).Step();  // away again, over a free battle cell
    EXPECT_EQ(glow.color, clear);
    fingers.Move(0, bin).Step();
    EXPECT_EQ(glow.color, DragFeedbackLook{}.eraserHoverColor);
    fingers.Release(0, bin).Step();
    EXPECT_EQ(glow.color, clear);
    EXPECT_TRUE(ref.IsEmpty());  // erased
}

TEST_F(DragManagerTest, ATwoByTwoHeroDroppedOnTheEraserIsRemovedOnce) {
    Build();
    // Counted before the hero is spawned, so the hero and its indicator must both be gone for the
    // totals to match at the end.
    const size_t objects = ObjectCount();
    DraggableObject& hero = SpawnHero(*battle, {2, 2}, {0, 0});
    const std::vector<GridCell*> cells = Cells(hero);
    int& placed = CountPlacements(hero);
    int& removed = CountRemovals();
    engine::Ref<DraggableObject> ref(hero);

    DragHeroTo(hero, heroes_test::EraserOrigin());

    // The hero held four cells, yet its removal is reported once, not once per cell.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(placed, 0);
    EXPECT_TRUE(ref.IsEmpty());
    for (GridCell* cell : cells) EXPECT_TRUE(cell->IsAvailable());
    // The eraser cell destroys what is dropped on it and does not keep it as a placed object, so
    // it is free for the next hero.
    EXPECT_EQ(eraser->eraserGridCell->GetPlacedObject(), nullptr);
    EXPECT_EQ(ObjectCount(), objects);  // the detached indicator went with the hero
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

TEST_F(DragManagerTest, DropsOnEqualAndUnequalHeroes) {
    // A merge needs the same footprint and level, and a level below the top one, which is 3 here.
    // At x 6.9 the carried {2, 1} hero has one cell on column 3, held by its equal, and one past
    // the edge; the missing cell does not prevent the merge. When shapes differ, the reason
    // follows the carried footprint, so a one-cell hero "Needs a free cell".
    struct Case {
        const char* name;
        glm::ivec2 standingSize;
        int standingLevel;
        glm::ivec2 draggedSize;
        int draggedLevel;
        glm::vec3 target;
        bool merges;
        const char* toast;  // the reason shown, or nullptr
    };
    // The standing hero covers columns 2 (and 3) of row 0.
    const Case cases[] = {
        {"equal heroes merge", {1, 1}, 0, {1, 1}, 0, {4, 0, 0}, true, nullptr},
        {"one footprint cell off the grid, the other on an equal hero", {2, 1}, 1, {2, 1}, 1, {6.9f, 0, 0}, true, nullptr},
        {"another level", {1, 1}, 1, {1, 1}, 0, {4, 0, 0}, false, "Different hero: cannot merge"},
        {"both at the top level", {1, 1}, 3, {1, 1}, 3, {4, 0, 0}, false, "Different hero: cannot merge"},
        {"another grid type", {2, 1}, 0, {1, 1}, 0, {4, 0, 0}, false, "Needs a free cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        DraggableObject& standing = SpawnHero(*battle, c.standingSize, {2, 0}, c.standingLevel);
        const std::vector<GridCell*> standingCells = Cells(standing);
        DraggableObject& dragged = SpawnHero(*backpackGrid, c.draggedSize, {0, 0}, c.draggedLevel);
        const std::vector<GridCell*> home = Cells(dragged);
        const glm::vec3 homePos = dragged.transform().position();
        engine::Ref<DraggableObject> draggedRef(dragged);
        // Called after both heroes are spawned, so that spawning cannot add to the count.
        int& removed = CountRemovals();

        DragHeroTo(dragged, c.target);

        // The standing hero survives a merge and rises by one level, say from 1 to 2, on the cells
        // it already had. The carried hero is the one that is destroyed and frees its home.
        EXPECT_EQ(standing.GetMergeController()->mergeLevel, c.standingLevel + (c.merges ? 1 : 0));
        EXPECT_EQ(Cells(standing), standingCells);
        EXPECT_EQ(removed, c.merges ? 1 : 0);
        if (c.merges) {
            EXPECT_TRUE(draggedRef.IsEmpty());
            for (GridCell* cell : home) EXPECT_TRUE(cell->IsAvailable());
        } else {
            ExpectResting(dragged, home, homePos);
        }
        EXPECT_EQ(toast->isShown, c.toast != nullptr);
        if (c.toast) {
            EXPECT_EQ(toast->messageLabel->text(), c.toast);
        }
    }
}

TEST_F(DragManagerTest, AShortTouchOpensTheHeroInformationAndAHeldOneReplacesTheHero) {
    Build();
    DraggableObject& hero = SpawnHero(*battle, {1, 1}, {1, 1});
    const std::vector<GridCell*> cells = Cells(hero);
    const glm::vec3 rest = hero.transform().position();
    int& placed = CountPlacements(hero);

    // Down and up within 0.3 s, without moving.
    fingers.Press(0, ScreenOfHero(hero)).Step(10).Release(0, ScreenOfHero(hero)).Step();
    EXPECT_TRUE(infoPopup->isShown);
    EXPECT_EQ(infoPopup->shownHero.Get(), &hero);
    ExpectResting(hero, cells, rest);
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // the information popup does not pause
    // Hidden by hand, so that the next check for a closed popup tells something about the drag and
    // not about this tap.
    infoPopup->Hide();

    // Carried away and back over its own cell, released after a second: placed there again.
    const glm::vec2 start = ScreenOfHero(hero);
    // The path leads to column 3, row 2 and back to the hero's own cell at column 1, row 1. The
    // hero still holds that cell during the drag, and this must not block its own drop.
    DragAlong(start, {ScreenOf({6, 0, -4}), ScreenOf({2, 0, -2})}, 4, 60);
    EXPECT_FALSE(infoPopup->isShown);
    ExpectResting(hero, cells, rest);
    EXPECT_EQ(placed, 1);
    EXPECT_TRUE(hero.placementTween.IsActive());

    // A quick move that ends over its own cell still counts as a tap: the indicator never left.
    DragAlong(ScreenOfHero(hero), {ScreenOf({2.3f, 0, -2.2f})}, 3);
    // The point (2.3, −2.2) is still inside the cell centred on (2, −2), which reaches 1 to each
    // side. The drop is therefore no placement, and the count stays at 1.
    EXPECT_TRUE(infoPopup->isShown);
    EXPECT_EQ(placed, 1);
}

TEST_F(DragManagerTest, LosingFocusMidDragDropsTheHeroAsOnRelease) {
    struct Case {
        const char* name;
        glm::vec3 over;
        bool placed;
    };
    const Case cases[] = {
        {"over a free cell", {0, 0, -2}, true},
        {"off the board", {-8, -0.4f, -2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        DraggableObject& hero = SpawnHero(*backpackGrid, {1, 1}, {0, 0});
        const std::vector<GridCell*> home = Cells(hero);
        const glm::vec3 homePos = hero.transform().position();
        int& placed = CountPlacements(hero);
        int ends = 0;
        // Counts the touches that end, to show that losing focus ends the touch once and that the
        // later lifting of the same finger does not end it again.
        input->TouchEndEvent.Subscribe([&](InputManager::TouchData) { ++ends; });

        const glm::vec2 from = ScreenOfHero(hero);
        fingers.Press(0, from).Step();
        for (int i = 1; i <= 4; ++i) fingers.Move(0, from + (ScreenOf(c.over) - from) * (i / 4.0f)).Step();
        // The finger is not lifted here: the lost focus alone must end the drag, with the same
        // result as a release at this point.
        h.SetFocus(false);
        fingers.Step(2);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(drag->DraggedHero(), nullptr);
        if (c.placed) {
            // Column 0, row 1 is centred on (0, 0, −2), and the hero rests 1 above it.
            ExpectResting(hero, {Cell(*battle, 0, 1)}, {0, 1, -2});
            EXPECT_EQ(placed, 1);
        } else {
            ExpectResting(hero, home, homePos);
            EXPECT_EQ(placed, 0);
        }

        // With focus back, the same finger lifting changes nothing, and a new touch drags again.
        h.SetFocus(true);
        fingers.Release(0, ScreenOf(c.over)).Step(2);
        EXPECT_EQ(ends, 1);
        fingers.Press(0, ScreenOfHero(hero)).Step();
        EXPECT_EQ(drag->DraggedHero(), &hero);
        // Lifts the finger again, so the drag just begun is over before the next case builds its
        // board.
        fingers.Release(0, ScreenOfHero(hero)).Step();
    }
}

TEST_F(DragManagerTest, ASecondFingerTapsAButtonWithoutDisturbingTheDrag) {
    Build();
    DraggableObject& hero = SpawnHero(*backpackGrid, {1, 1}, {0, 0});
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    int starts = 0;
    input->TouchStartEvent.Subscribe([&](InputManager::TouchData) { ++starts; });

    const glm::vec2 from = ScreenOfHero(hero);
    const glm::vec2 to = ScreenOf({6, 0, -4});
    fingers.Press(0, from).Step();
    // Half way, so the drag is under way before the second finger comes down.
    fingers.Move(0, from + (to - from) * 0.5f).Step();
    fingers.Press(1, {100, 100}).Step();  // on the button
    fingers.Move(0, to).Step();
    fingers.Release(1, {100, 100}).Step();
    EXPECT_EQ(clicks, 1);
    // The finger on the button must not count as a touch on the board. A second start could take
    // the drag away from finger 0, which has to remain the active one.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(input->activeFinger, 0);
    EXPECT_EQ(drag->DraggedHero(), &hero);
    ExpectNear(hero.transform().position(), {6, 1, -4});

    fingers.Release(0, to).Step();
    ExpectResting(hero, {Cell(*battle, 3, 2)}, {6, 1, -4});
}

TEST_F(DragManagerTest, AWaveStartingMidDragSendsTheHeroBack) {
    SpawnerSO spawner{"Waves", {Wave{}, Wave{}}};
    WaveManager* waves = nullptr;
    // The wave manager is added while the scene is being built, so it belongs to the board like
    // the other parts, and the pointer is filled in for the button below.
    Build([&](engine::Scene& s) {
        waves = &s.CreateObject("Waves").AddComponent<WaveManager>();
        waves->spawnerSO = &spawner;
    });
    DraggableObject& hero = SpawnHero(*battle, {1, 1}, {0, 0});
    const std::vector<GridCell*> cells = Cells(hero);
    const glm::vec3 rest = hero.transform().position();
    int& placed = CountPlacements(hero);
    // The start-wave button, tapped with a second finger.
    button->onClick.Subscribe([&] { waves->StartWave(); });

    const glm::vec2 from = ScreenOfHero(hero);
    const glm::vec2 to = ScreenOf({6, 0, -4});
    fingers.Press(0, from).Step();
    fingers.Move(0, (from + to) * 0.5f).Step();
    // Finger 0 stays down throughout, so it is the start of the wave, and not a release, that ends
    // the drag and sends the hero home.
    fingers.Tap({100, 100}, 1);
    ASSERT_TRUE(waves->waveIsActive);
    EXPECT_EQ(drag->DraggedHero(), nullptr);
    ExpectResting(hero, cells, rest);

    // The finger goes on to a free cell and lifts there. With the drag already over, this must
    // neither move the hero nor place it.
    fingers.Move(0, to).Step().Release(0, to).Step();
    ExpectResting(hero, cells, rest);
    EXPECT_EQ(placed, 0);
}

TEST_F(DragManagerTest, AHeroDestroyedMidDragEndsTheDragSilently) {
    Build();
    const size_t objects = ObjectCount();
    DraggableObject& hero = SpawnHero(*backpackGrid, {1, 1}, {0, 0});
    // Fetched from the grid now, because the hero cannot be asked for its cells once it is
    // destroyed.
    GridCell* home = Cell(*backpackGrid, 0, 0);
    // As when the offer is discarded by a button tapped with another finger.
    button->onClick.Subscribe([&] { engine::Destroy(&hero.gameObject()); });

    const glm::vec2 from = ScreenOfHero(hero);
    const glm::vec2 to = ScreenOf({0, 0, 0});
    fingers.Press(0, from).Step();
    fingers.Move(0, ScreenOf({2, 0, -2})).Step();
    // The point of the test depends on this: a detached indicator is not a child of the hero, so
    // destroying the hero's object does not by itself take it along.
    ASSERT_EQ(hero.gridIndicator->parent(), nullptr);  // standing on its own over the battle grid
    fingers.Tap({100, 100}, 1);
    // Finger 0 carries on and lifts over a free battle cell. No hero is left to place, so that
    // cell must stay available.
    fingers.Move(0, to).Step().Release(0, to).Step();

    EXPECT_EQ(drag->DraggedHero(), nullptr);
    EXPECT_TRUE(Cell(*battle, 0, 0)->IsAvailable());
    EXPECT_TRUE(home->IsAvailable());
    EXPECT_EQ(ObjectCount(), objects);  // the indicator, on its own when the hero went, went too
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

TEST_F(DragManagerTest, HoveredCellsOfATwoByTwoFootprint) {
    Build();
    DraggableObject& hero = SpawnHero(*battle, {2, 2}, {0, 0});
    // The lookup is called directly, with no drag in progress: it works from the hero's position
    // and size. Its height of 1 above the cells does not matter.
    hero.transform().SetPosition({3, 1, -1});
    // Looks up x 2 and 4, z 0 and −2, column by column.
    EXPECT_EQ(drag->GetHoveredGridCells(hero, *battle),
              (std::vector<GridCell*>{Cell(*battle, 1, 0), Cell(*battle, 1, 1), Cell(*battle, 2, 0), Cell(*battle, 2, 1)}));
    // Now x is 6 and 8, and there is no column at 8. The missing cells stay in the list as null
    // entries, so it still has four places, and a caller must check for null before using one.
    hero.transform().SetPosition({7, 1, -1});
    EXPECT_EQ(drag->GetHoveredGridCells(hero, *battle),
              (std::vector<GridCell*>{Cell(*battle, 3, 0), Cell(*battle, 3, 1), nullptr, nullptr}));
}
