// The battle's readable-at-a-glance pieces as the shipped content builds them: every hero outlines
// its cells in its colour, the drag speaks the content's words, the eraser's caption sits over
// the bin, and only a boss carries its name, hidden while pooled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/database/ContentDatabase.h"
#include "content/kit/HeroTemplates.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/QuillShaderUtilities.h"
#include "heroes/DragManager.h"
#include "heroes/EraserGridController.h"
#include "heroes/FootprintOutline.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroTypeLook.h"
#include "interface/WorldLabel.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

// Runs the shipped content on a headless engine and compares the live components with the content
// records they came from. SetUp fixes the screen size, registers the scenes, loads the battle and
// steps it before a test body runs. The hero and enemy tests build templates under a holder object
// of their own, while the drag and eraser tests look up what the loaded scene already holds.
// Expected colours and words are read from the content, so retuning a data file needs no change
// here.
struct BoardLabelsTest : ::testing::Test {
    // Declared before the harness, so it is constructed first and destroyed last: the directory is
    // in place for the engine's whole life.
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    const ContentDatabase& content = gk::test::ShippedContent();
    engine::Scene* scene = nullptr;

    // The order matters: the scenes are registered before the battle is loaded by its identifier,
    // and the two steps give the scene's objects frames to run before a test inspects them.
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        RegisterGameScenes(h.engine(), content);
        scene = &h.engine().LoadSceneNow(BATTLE_SCENE);
        h.Step(2);
    }
};

}  // namespace

TEST_F(BoardLabelsTest, EveryHeroOutlinesEachOfItsCellsInItsColour) {
    engine::Transform& holder = scene->CreateObject("Heroes under test").transform();
    for (const auto& kind : content.heroes()) {
        SCOPED_TRACE(kind->name);
        engine::GameObject& hero = engine::Instantiate(kind->heroTemplate, &holder);
        const FootprintOutline* outline = hero.GetComponent<FootprintOutline>();
        ASSERT_NE(outline, nullptr);
        const glm::ivec2 size = kind->stat.heroGridSize;
        // One frame per cell of the footprint: a hero of 2 by 1 cells needs 2 frames, one of 2 by
        // 2 needs 4.
        EXPECT_EQ(outline->frames.size(), static_cast<size_t>(size.x * size.y));
        // Red, green and blue are compared apart from alpha, since the outline takes its alpha
        // from outlineAlpha, checked next.
        EXPECT_EQ(glm::vec3(outline->color), glm::vec3(kind->look.color));
        EXPECT_FLOAT_EQ(outline->color.a, kind->look.outlineAlpha);
        EXPECT_FLOAT_EQ(outline->width, kind->look.outlineWidth);
    }
}

// A merge may draw another type while the body stays: its colour, symbol and outline all turn to
// the new type, so the hero always looks like what it is (and what it can merge with).
TEST_F(BoardLabelsTest, AMergedHeroWearsItsNewTypesColourAndSymbol) {
    engine::Transform& holder = scene->CreateObject("Heroes under test").transform();
    const auto& heroes = content.heroes();
    ASSERT_GE(heroes.size(), 2u);
    // Each hero turns into the next one and the last wraps round to the first: with 4 heroes the
    // final pair is 3 into 0. With a single hero both sides would be the same type, hence the size
    // check above.
    for (size_t i = 0; i < heroes.size(); ++i) {
        const HeroKind& from = *heroes[i];
        const HeroKind& to = *heroes[(i + 1) % heroes.size()];
        SCOPED_TRACE(from.name + " into " + to.name);
        engine::GameObject& hero = engine::Instantiate(from.heroTemplate, &holder);
        const HeroTypeLook* look = hero.GetComponent<HeroTypeLook>();
        ASSERT_TRUE(look && look->body && look->symbol);
        // Reads the property block afresh on each call, so one lambda serves before and after the
        // merge. A missing tint yields -1 in each channel, which fails the comparison instead of
        // dereferencing null.
        const auto tint = [&] {
            const glm::vec4* v = look->body->propertyBlock().properties().FindVector(QuillToonKeywords::tint());
            return v ? *v : glm::vec4(-1.0f);
        };
        EXPECT_EQ(tint(), from.look.color);
        EXPECT_EQ(look->symbol->sprite, from.look.symbol);

        hero.GetComponent<HeroMergeController>()->SetMergeLevel(1, &to.stat);
        EXPECT_EQ(tint(), to.look.color);
        EXPECT_EQ(look->symbol->sprite, to.look.symbol);
        EXPECT_EQ(glm::vec3(hero.GetComponent<FootprintOutline>()->color), glm::vec3(to.look.color));
    }
}

TEST_F(BoardLabelsTest, TheDragSpeaksTheContentsWordsAndColours) {
    const DragManager* drag = DragManager::Instance();
    ASSERT_NE(drag, nullptr);
    const DragFeedbackLook& look = content.battle().dragFeedback;
    EXPECT_EQ(drag->PreviewColor(DropOutcome::Place), look.fitsColor);
    EXPECT_EQ(drag->PreviewColor(DropOutcome::Merge), look.mergeColor);
    EXPECT_EQ(drag->PreviewColor(DropOutcome::Locked), look.blockedColor);
    EXPECT_EQ(drag->FailureReason(DropOutcome::NoRoom, {2, 1}), look.noRoomWide);
    EXPECT_EQ(drag->FailureReason(DropOutcome::Locked, {1, 1}), look.locked);
    EXPECT_FLOAT_EQ(drag->look.reasonSeconds, look.reasonSeconds);
}

TEST_F(BoardLabelsTest, TheEraserCaptionSitsOverTheBinAndOnScreen) {
    std::vector<WorldLabel*> labels;
    h.engine().FindObjectsOfType(labels, true);
    const WorldLabel* caption = nullptr;
    for (const WorldLabel* label : labels)
        if (label->GetComponent<EraserGridController>()) caption = label;
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->IsShown());
    EXPECT_EQ(caption->text->text(), content.battle().eraserCaption);
    const auto* layer = dynamic_cast<const engine::RectTransform*>(caption->label->parent());
    ASSERT_NE(layer, nullptr);
    // A viewport point runs from 0 to 1 across the screen, so it is scaled by the layer's size
    // before comparing: a bin at x 0.5 on a layer 1080 wide lies at 540.
    const glm::vec3 bin = engine::Camera::main()->WorldToViewportPoint(caption->transform().position());
    const glm::vec2 at = caption->label->anchoredPosition(), half = caption->label->size() * 0.5f;
    EXPECT_GT(at.y, bin.y * layer->size().y);
    // Over the bin, moved in only as far as the screen's edge needs.
    EXPECT_LT(std::abs(at.x - bin.x * layer->size().x), half.x);
    // The anchored position is taken as the caption's centre, so adding half its width gives the
    // right edge; 0.01 absorbs rounding.
    EXPECT_LE(at.x + half.x, layer->size().x + 0.01f);
}

TEST_F(BoardLabelsTest, OnlyABossCarriesItsNameAndHidesItWhilePooled) {
    engine::Transform& holder = scene->CreateObject("Enemies under test").transform();
    bool sawBoss = false;
    for (const auto& kind : content.enemies()) {
        SCOPED_TRACE(kind->name);
        engine::GameObject& enemy = engine::Instantiate(kind->enemyTemplate, glm::vec3(0, 0, 8), glm::quat(1, 0, 0, 0), &holder);
        WorldLabel* name = enemy.GetComponent<WorldLabel>();
        if (kind->type != EnemyType::Boss) {
            EXPECT_EQ(name, nullptr);
            continue;
        }
        sawBoss = true;
        ASSERT_NE(name, nullptr);
        h.Step();
        EXPECT_TRUE(name->IsShown());
        EXPECT_EQ(name->text->text(), kind->name);
        enemy.SetActive(false);
        // A step passes between deactivating the enemy and asking, which gives the label a frame
        // to react.
        h.Step();
        EXPECT_FALSE(name->IsShown());
    }
    // Without this, content with no boss would pass the loop having checked no name.
    EXPECT_TRUE(sawBoss);
}
