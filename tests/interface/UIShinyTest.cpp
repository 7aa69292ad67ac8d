// The shine sweep: crosses its area on real time (also while the game is paused) without leaving it,
// hides in the pause between sweeps, stops and hides on request, and does nothing without a highlight.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIShiny.h"

using namespace game;
using engine::Scene;

namespace {

struct UIShinyTest : ::testing::Test {
    engine::Harness h;
    UIShiny* shiny = nullptr;
    engine::RectTransform* highlight = nullptr;

    void Build(bool withHighlight, bool loop = true) {
        h.BuildScene([&](Scene& s) {
            engine::GameObject& canvas = engine::CreateUiObject(s, "Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& banner = engine::CreateUiObject("Banner", &canvas.transform());
            engine::GetRectTransform(banner)->SetSizeDelta({400, 100});
            if (withHighlight) {
                engine::GameObject& glare = engine::CreateUiObject("Glare", &banner.transform());
                glare.AddComponent<engine::Image>();
                highlight = engine::GetRectTransform(glare);
                highlight->SetSizeDelta({100, 100});
            }
            shiny = &banner.AddComponent<UIShiny>();
            shiny->duration = 1.0f;
            shiny->interval = 0.5f;
            shiny->loop = loop;
        });
        h.Step();
    }
    float X() const { return highlight->anchoredPosition().x; }
};

}  // namespace

TEST_F(UIShinyTest, SweepsAcrossOnRealTimeThenPausesAndRepeats) {
    Build(true);
    EXPECT_FALSE(highlight->gameObject().activeSelf());  // hidden until played
    h.SetTimeScale(0);
    shiny->Play();
    EXPECT_TRUE(highlight->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(X(), -150);  // inside the left edge
    h.Step(30, 1.0 / 60.0);
    EXPECT_NEAR(X(), 0, 1e-3);
    h.Step(29, 1.0 / 60.0);
    EXPECT_GT(X(), 145);
    EXPECT_LE(X(), 150);  // never past the right edge
    EXPECT_TRUE(highlight->gameObject().activeSelf());
    h.Step(15, 1.0 / 60.0);
    EXPECT_FALSE(highlight->gameObject().activeSelf());  // hidden in the pause between sweeps
    h.Step(19, 1.0 / 60.0);                              // 1.55 s in all: the next sweep has begun
    EXPECT_NEAR(shiny->progress(), 0.05f, 1e-3);
    EXPECT_TRUE(highlight->gameObject().activeSelf());

    shiny->Play();  // restarts from the left edge
    EXPECT_FLOAT_EQ(X(), -150);
    shiny->Stop();
    EXPECT_FALSE(shiny->isPlaying());
    EXPECT_FALSE(highlight->gameObject().activeSelf());
}

TEST_F(UIShinyTest, WithoutLoopingStopsAfterOneSweep) {
    Build(true, false);
    shiny->Play();
    h.StepSeconds(1.1);
    EXPECT_FALSE(shiny->isPlaying());
    EXPECT_FALSE(highlight->gameObject().activeSelf());
}

TEST_F(UIShinyTest, WithoutAHighlightReportsOnceAndDoesNothing) {
    Build(false);
    shiny->Play();
    h.Step();
    EXPECT_FALSE(shiny->isPlaying());
    EXPECT_EQ(h.CountLogs("has no highlight"), 1u);
}
