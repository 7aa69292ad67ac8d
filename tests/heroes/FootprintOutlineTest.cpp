// The footprint outline: one frame per covered cell, on the cells the hero stands on after it is
// placed, carried elsewhere or merged into, recoloured by a merge, and gone when it is erased.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "heroes/FootprintOutline.h"
#include "heroes/HeroStatSO.h"
#include "tests/heroes/HeroBoard.h"

using namespace game;
using heroes_test::HeroBoard;

namespace {

const glm::vec4 BLUE{0.2f, 0.4f, 0.9f, 0.95f};

class FootprintOutlineTest : public HeroBoard {
protected:
    FootprintOutline& Outline(DraggableObject& hero) {
        auto& outline = hero.gameObject().AddComponent<FootprintOutline>();
        outline.SetColor(BLUE);
        return outline;
    }

    // Each frame lies over its cell, in footprint order, shown.
    static void ExpectOnCells(const FootprintOutline& outline, const DraggableObject& hero) {
        const auto& cells = hero.GetPlacedGridCells();
        ASSERT_EQ(outline.frames.size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            const engine::Transform* frame = outline.frames[i].Get();
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(frame->gameObject().activeInHierarchy());
            const glm::vec3 at = frame->position(), cell = cells[i]->transform().position();
            EXPECT_NEAR(at.x, cell.x, 1e-3f);
            EXPECT_NEAR(at.z, cell.z, 1e-3f);
            EXPECT_GT(at.y, cell.y);  // over the cell, not under it
        }
    }

    // Every strip of every frame (the hero's other sprites, such as the drop ghost, left out).
    static std::vector<engine::SpriteRenderer*> Strips(const FootprintOutline& outline) {
        std::vector<engine::SpriteRenderer*> strips;
        for (const auto& frame : outline.frames) frame->gameObject().GetComponentsInChildren(strips, true);
        return strips;
    }
};

}  // namespace

TEST_F(FootprintOutlineTest, OneFrameOfFourStripsPerCoveredCellInTheHerosColour) {
    Build();
    for (const glm::ivec2 size : {glm::ivec2(1, 1), glm::ivec2(2, 1), glm::ivec2(1, 2), glm::ivec2(2, 2)}) {
        SCOPED_TRACE(size.x * 10 + size.y);
        DraggableObject& hero = SpawnHero(*battle, size, {0, 0});
        FootprintOutline& outline = Outline(hero);
        ExpectOnCells(outline, hero);
        const std::vector<engine::SpriteRenderer*> strips = Strips(outline);
        EXPECT_EQ(strips.size(), 4u * static_cast<size_t>(size.x * size.y));
        for (const engine::SpriteRenderer* strip : strips) EXPECT_EQ(strip->color, BLUE);
        engine::Destroy(&hero.gameObject());
        h.Step();
    }
}

TEST_F(FootprintOutlineTest, FollowsTheHerosCellsWhenPlacedMovedMergedAndErased) {
    Build();
    // Placed.
    DraggableObject& wide = SpawnHero(*backpackGrid, {2, 1}, {0, 0});
    FootprintOutline& wideOutline = Outline(wide);
    ExpectOnCells(wideOutline, wide);

    // Moved by a finger onto the battle grid.
    DragHeroTo(wide, FootprintCentre(*battle, {2, 1}, {1, 1}));
    ASSERT_EQ(wide.GetPlacedGrid(), battle);
    ExpectOnCells(wideOutline, wide);

    // A failed drop puts it back with its outline.
    SpawnHero(*battle, {1, 1}, {3, 0});
    DragHeroTo(wide, FootprintCentre(*battle, {2, 1}, {2, 0}));
    ExpectOnCells(wideOutline, wide);

    // Merged: the hero dropped onto an equal one goes with its outline; the standing one keeps its.
    DraggableObject& standing = SpawnHero(*battle, {1, 1}, {0, 0});
    FootprintOutline& standingOutline = Outline(standing);
    DraggableObject& carried = SpawnHero(*backpackGrid, {1, 1}, {2, 1});
    engine::Ref<FootprintOutline> carriedOutline(Outline(carried));
    DragHeroTo(carried, FootprintCentre(*battle, {1, 1}, {0, 0}));
    EXPECT_EQ(standing.GetMergeController()->mergeLevel, 1);
    EXPECT_TRUE(carriedOutline.IsEmpty());
    ExpectOnCells(standingOutline, standing);

    // Erased: nothing of the outline stays on the board.
    std::vector<engine::Ref<engine::Transform>> frames = wideOutline.frames;
    DragHeroTo(wide, heroes_test::EraserOrigin());
    h.Step();
    for (const auto& frame : frames) EXPECT_TRUE(frame.IsEmpty());
}

TEST_F(FootprintOutlineTest, AMergeIntoAnotherTypeTakesItsColourAndKeepsTheAlpha) {
    Build();
    DraggableObject& hero = SpawnHero(*battle, {1, 1}, {0, 0});
    FootprintOutline& outline = Outline(hero);
    HeroStatSO fire;
    fire.heroColor = {0.9f, 0.3f, 0.1f, 1.0f};
    hero.GetMergeController()->SetMergeLevel(1, &fire);
    for (const engine::SpriteRenderer* strip : Strips(outline))
        EXPECT_EQ(strip->color, glm::vec4(0.9f, 0.3f, 0.1f, BLUE.a));
    // A merge without a type to draw from keeps the colour.
    hero.GetMergeController()->SetMergeLevel(2, nullptr);
    for (const engine::SpriteRenderer* strip : Strips(outline))
        EXPECT_EQ(strip->color, glm::vec4(0.9f, 0.3f, 0.1f, BLUE.a));
}
