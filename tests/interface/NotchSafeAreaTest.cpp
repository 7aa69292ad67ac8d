// Safe-area fitting for notched screens.
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interface/NotchSafeArea.h"

using namespace game;

// Checks how a safe area given in pixels becomes the anchors of a panel. Two tests call
// ComputeAnchors directly, with a table of screens and with sizes that are not yet known. The last
// one builds a canvas with a NotchSafeArea panel and reads the fitted anchors back. The screen
// size and safe area are global, so they are set before the scene is built and reset afterwards.
TEST(NotchSafeArea, FitsTheSafeAreaInPixels) {
    struct Case {
        const char* name;
        int width, height;
        engine::Rect safe;
        bool ignoreBottom, ignoreTop;
        float left, right, bottom, top;  // expected edges in pixels
    };
    // A 1080 × 2340 phone with a 90-pixel notch on top and a 60-pixel gesture bar below.
    const engine::Rect phone{0, 60, 1080, 2190};
    const Case cases[] = {
        {"neither flag", 1080, 2340, phone, false, false, 0, 1080, 60, 2250},
        {"ignore bottom", 1080, 2340, phone, true, false, 0, 1080, 0, 2250},
        {"ignore top", 1080, 2340, phone, false, true, 0, 1080, 60, 2340},
        {"both", 1080, 2340, phone, true, true, 0, 1080, 0, 2340},
        {"landscape side notch", 2340, 1080, {90, 40, 2160, 1040}, false, false, 90, 2250, 40, 1080},
        {"no notch", 1080, 1920, {0, 0, 1080, 1920}, false, false, 0, 1080, 0, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec2 min, max;
        NotchSafeArea::ComputeAnchors(c.width, c.height, c.safe, c.ignoreBottom, c.ignoreTop, min, max);
        // Anchors are fractions of the screen, so multiplying by its size gives pixels again. For
        // the phone, the top edge is 60 + 2190 = 2250, stored as 2250 / 2340.
        EXPECT_FLOAT_EQ(min.x * c.width, c.left);
        EXPECT_FLOAT_EQ(max.x * c.width, c.right);
        EXPECT_FLOAT_EQ(min.y * c.height, c.bottom);
        EXPECT_FLOAT_EQ(max.y * c.height, c.top);
    }
}

TEST(NotchSafeArea, UnknownResolutionKeepsTheFullScreen) {
    for (const auto& size : {glm::ivec2(0, 0), glm::ivec2(1080, 0), glm::ivec2(0, 1920)}) {
        // Starting at -1 shows that both outputs are written even when a zero size rules out
        // dividing by it.
        glm::vec2 min(-1), max(-1);
        NotchSafeArea::ComputeAnchors(size.x, size.y, {0, 60, 1080, 2190}, false, false, min, max);
        EXPECT_EQ(min, glm::vec2(0));
        EXPECT_EQ(max, glm::vec2(1));
    }
}

TEST(NotchSafeArea, FittedOnceAtCreation) {
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea({0, 60, 1080, 2190});
    engine::Harness h;
    engine::RectTransform* panel = nullptr;
    h.BuildScene([&](engine::Scene& s) {
        engine::GameObject& root = engine::CreateUiObject(s, "Canvas");
        root.AddComponent<engine::Canvas>();
        engine::GameObject& o = engine::CreateUiObject("Panel", &root.transform());
        // Set after AddComponent returns but still inside the build callback, which is early
        // enough for the one fitting to see it.
        o.AddComponent<NotchSafeArea>().ignoreTop = true;
        panel = engine::GetRectTransform(o);
    });
    EXPECT_FLOAT_EQ(panel->anchorMin().y * 2340, 60);
    EXPECT_FLOAT_EQ(panel->anchorMax().y, 1);
    engine::Screen::SetSafeArea({0, 0, 1080, 2340});  // an orientation change is not followed
    h.Step();
    EXPECT_FLOAT_EQ(panel->anchorMin().y * 2340, 60);
    engine::Screen::SetSize(1080, 1920);
    engine::Screen::SetSafeArea({});
}
