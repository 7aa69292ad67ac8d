// Grids: cell placement and locks, lookup by world position, free rectangles, content faults.
#include <gtest/gtest.h>

#include <optional>

#include "tests/heroes/HeroBoard.h"

using namespace game;
using heroes_test::HeroBoard;

namespace {

// Everything comes from HeroBoard: a test fills battleSetup, calls Build(), then reads the battle
// and eraser grids and turns (column, row) into a cell with Cell().
class GridControllerTest : public HeroBoard {};

// Finds a cell's column and row by comparing its address with the cells of the grid. A null cell
// and a cell of another grid both give nullopt, so lookups that should miss fit into the same
// table as those that hit.
std::optional<glm::ivec2> ColumnRowOf(const GridController& grid, const GridCell* cell) {
    if (!cell) return std::nullopt;
    for (int c = 0; c < grid.gridSize.x; ++c)
        for (int r = 0; r < grid.gridSize.y; ++r)
            if (HeroBoard::Cell(grid, c, r) == cell) return glm::ivec2(c, r);
    return std::nullopt;
}

}  // namespace

TEST_F(GridControllerTest, CellsRunRightAndBackAndLockByCreationPosition) {
    // Positions count row by row: (column 3, row 2) of a 4 × 3 grid is 12, (column 1, row 0) is 2.
    // A repeated position locks with its first entry only; 0 and 13 name no cell.
    battleSetup.locks = {{12, 7}, {2, 5}, {2, 99}, {0, 1}, {13, 1}};
    Build();

    const GridCell* far = Cell(*battle, 3, 2);
    ASSERT_NE(far, nullptr);
    // Cells stand two units apart: column 3 lies at x = 3 × 2 = 6, and rows run towards negative
    // z, so row 2 lies at −4.
    EXPECT_EQ(far->transform().position(), glm::vec3(6, 0, -4));
    EXPECT_EQ(far->gameObject().layer(), heroes_test::BATTLE_LAYER);

    int lockedCount = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            GridCell* cell = Cell(*battle, c, r);
            ASSERT_NE(cell, nullptr);
            // isLocked adds 0 or 1, so the sum counts locks over the whole grid. Checking only the
            // two expected cells would not notice position 0 or 13 locking some other one.
            lockedCount += cell->isLocked;
            EXPECT_EQ(cell->lockIcon->gameObject().activeSelf(), cell->isLocked);
            auto* renderer = cell->GetComponent<engine::MeshRenderer>();
            EXPECT_EQ(renderer->sharedMaterial(), materials[static_cast<size_t>(c + r) % 2]) << c << "," << r;
        }
    EXPECT_EQ(lockedCount, 2);
    EXPECT_TRUE(far->isLocked);
    EXPECT_EQ(far->lockIcon->GetUnlockCost(), 7);
    GridCell* second = Cell(*battle, 1, 0);
    EXPECT_TRUE(second->isLocked);
    EXPECT_EQ(second->lockIcon->GetUnlockCost(), 5);
    // A single handler shows that the repeated entry {2, 99} did not subscribe a second time.
    EXPECT_EQ(second->GridCellUnlockedEvent.HandlerCount(), 1u);
    EXPECT_EQ(battle->GetAvailableCellCount(), 10);
}

TEST_F(GridControllerTest, LookupRoundsXAndZToWholeNumbersAndIgnoresHeight) {
    Build();
    struct Case {
        float x, y, z;
        std::optional<glm::ivec2> columnRow;
    };
    // Columns are centred on x = 0, 2, 4, 6 and rows on z = 0, −2, −4. Rounding first (halves to
    // even) puts the borders half a unit off the midpoints: 2.5 looks up 2, 3.5 looks up 4.
    const Case cases[] = {
        {0, 0, 0, glm::ivec2(0, 0)},
        {-0.5f, 0, 0, glm::ivec2(0, 0)},
        {-0.51f, 0, 0, std::nullopt},
        {1.49f, 0, 0, glm::ivec2(0, 0)},
        {1.5f, 0, 0, glm::ivec2(1, 0)},
        {2.5f, 0, 0, glm::ivec2(1, 0)},
        {3.5f, 0, 0, glm::ivec2(2, 0)},
        {7.49f, 0, 0, glm::ivec2(3, 0)},
        {7.5f, 0, 0, std::nullopt},
        {0, 0, 1.49f, glm::ivec2(0, 0)},
        {0, 0, 1.5f, std::nullopt},
        {0, 0, -0.5f, glm::ivec2(0, 0)},
        {0, 0, -0.51f, glm::ivec2(0, 1)},
        {0, 0, -4.5f, glm::ivec2(0, 2)},
        {0, 0, -4.51f, std::nullopt},
        {4, 1.0f, -2, glm::ivec2(2, 1)},    // a hero's height
        {4, -0.75f, -2, glm::ivec2(2, 1)},  // below the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        EXPECT_EQ(ColumnRowOf(*battle, battle->GetGridCell({c.x, c.y, c.z})), c.columnRow);
    }
    EXPECT_EQ(battle->GetGridCell({NAN, 0, 0}), nullptr);
    // The eraser answers with its one cell wherever it is asked.
    EXPECT_NE(eraser->GetGridCell({-100, 3, 42}), nullptr);
    EXPECT_EQ(eraser->GetGridCell({-100, 3, 42}), eraser->eraserGridCell.Get());
}

// With the grid at y = 0.7, cell (1, 1) stands at (2, 0.7, −22), yet a lookup at height 0 must
// reach it, so the height must not enter the key a cell is registered under.
TEST_F(GridControllerTest, CellsOfAGridStandingAboveTheLayoutMapLikeLookupsAtZero) {
    Build([&](engine::Scene&) {
        engine::GameObject& board = layout->gameObject();
        AddGrid<GridController>(board, "Raised", heroes_test::BATTLE_LAYER, {0, 0.7f, -20}, heroes_test::GridSetup{{2, 2}, {}},
                                cellTemplate);
    });
    auto* raised = layout->gameObject().transform().Find("Raised")->gameObject().GetComponent<GridController>();
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->cellDictionary.size(), 4u);
    EXPECT_NE(Cell(*raised, 1, 1), nullptr);
    EXPECT_EQ(raised->GetGridCell({2, 0, -22}), Cell(*raised, 1, 1));
}

TEST_F(GridControllerTest, FreeRectanglesForEveryFootprint) {
    // Row 0: free, hero, free, free; row 1: free, free, locked, free; row 2: all free.
    battleSetup.locks = {{7, 10}};
    Build();
    DraggableObject& blocker = SpawnHero(*battle, {1, 1}, {1, 0});
    using CR = glm::ivec2;
    struct Case {
        glm::ivec2 size;
        std::vector<CR> expected;  // footprint order; empty: nothing fits
    };
    // The expected cells show the search order: starting cells are tried along row 0 before row 1,
    // so 2 × 1 finds columns 2 and 3 of row 0 although row 1 has room at column 0. Inside the
    // footprint the cells come column by column, as in the 2 × 2 case.
    const Case cases[] = {
        {{1, 1}, {CR(0, 0)}},
        {{2, 1}, {CR(2, 0), CR(3, 0)}},                      // row 0 from column 0 and 1 meet the hero
        {{1, 2}, {CR(0, 0), CR(0, 1)}},
        {{2, 2}, {CR(0, 1), CR(0, 2), CR(1, 1), CR(1, 2)}},  // row 0 is blocked by the hero and the lock
        {{3, 1}, {CR(0, 2), CR(1, 2), CR(2, 2)}},
        {{1, 3}, {CR(0, 0), CR(0, 1), CR(0, 2)}},
        {{4, 3}, {}},
        {{5, 1}, {}},  // wider than the grid
        {{1, 4}, {}},
        {{0, 1}, {}},
        {{2, -1}, {}},
    };
    // The same vector is passed to every call, so a result has to replace what the previous one
    // left; the size check below would show leftovers.
    std::vector<GridCell*> cells;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        const bool found = battle->TryGetEmptyGridCells(c.size, cells);
        ASSERT_EQ(found, !c.expected.empty());
        if (!found) continue;
        ASSERT_EQ(cells.size(), c.expected.size());
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i], Cell(*battle, c.expected[i].x, c.expected[i].y)) << i;
    }
    EXPECT_EQ(battle->GetAvailableCellCount(), 10);

    // The hero's cell is free from the moment the hero is destroyed.
    engine::Destroy(&blocker.gameObject());
    // No frame runs between the destruction and this search, so a free cell must not depend on a
    // later cleanup.
    ASSERT_TRUE(battle->TryGetEmptyGridCells({2, 1}, cells));
    EXPECT_EQ(cells, (std::vector<GridCell*>{Cell(*battle, 0, 0), Cell(*battle, 1, 0)}));
    EXPECT_EQ(battle->GetAvailableCellCount(), 11);
}

TEST_F(GridControllerTest, ACellIsAvailableToItsOwnOccupantOnly) {
    Build();
    DraggableObject& a = SpawnHero(*battle, {1, 1}, {0, 0});
    DraggableObject& b = SpawnHero(*battle, {1, 1}, {1, 0});
    GridCell* cell = Cell(*battle, 0, 0);
    EXPECT_TRUE(cell->IsAvailable(&a));
    EXPECT_FALSE(cell->IsAvailable(&b));
    EXPECT_FALSE(cell->IsAvailable());
    // A lock outranks occupancy: even the hero standing on the cell loses it.
    cell->SetLockedState(true);
    EXPECT_FALSE(cell->IsAvailable(&a));
}

TEST(GridControllerContent, FaultsAreReportedAndTheGridStillBuilds) {
    struct Case {
        const char* name;
        glm::vec3 cellSize;
        bool withMaterials;
        bool withLayout;
        const char* log;
        size_t registered;
    };
    // Six cells are built each time and only the registration differs. With layout cells of 4, the
    // columns at x = 0, 2 and 4 fall into layout columns 0, 0 and 1, while the rows at z = 0 and
    // −2 stay apart, so 2 × 2 = 4 entries remain.
    const Case cases[] = {
        {"no materials for a mesh", {2, 2, 0}, false, true, "gridCellMaterials is empty", 6},
        {"layout cells twice the spacing", {4, 4, 0}, true, true, "two cells map to", 4},
        {"no layout", {2, 2, 0}, true, false, "has no GridLayout", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gk::test::ScopedDataDirectory dir;
        engine::Harness h;
        engine::Template cell{"Cell", [](engine::Transform* p) -> engine::GameObject& { return heroes_test::BuildCell(p, false); }};
        GridController* grid = nullptr;
        h.BuildScene([&](engine::Scene& s) {
            engine::GameObject& board = s.CreateObject("Board");
            if (c.withLayout) board.AddComponent<GridLayout>().cellSize = c.cellSize;
            engine::GameObject& o = s.CreateObject("Grid", &board.transform());
            grid = &o.AddComponent<GridController>();
            grid->gridSize = {3, 2};
            grid->gridCellTemplate = &cell;
            if (c.withMaterials) grid->gridCellMaterials = {std::make_shared<engine::Material>("Unlit")};
        });
        EXPECT_TRUE(h.HasLog(engine::LogType::Error, c.log));
        EXPECT_EQ(grid->transform().childCount(), 6);
        EXPECT_EQ(grid->cellDictionary.size(), c.registered);
    }
}
