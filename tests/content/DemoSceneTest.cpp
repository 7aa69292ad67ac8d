// The demo scene's scripted tour runs headless: popup, toast, then a reload behind the loading screen.
#include <gtest/gtest.h>

#include "content/demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Text.h"
#include "foundation/SceneLoader.h"
#include "interface/ToastMessagePopup.h"
#include "tests/common/ScopedDataDirectory.h"

TEST(DemoSceneTest, ScriptedTourShowsPopupToastAndReloads) {
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    engine::Screen::SetSize(540, 960);
    constexpr int INDEX = 9;
    h.engine().RegisterScene(INDEX, game::DEMO_SCENE_NAME,
                             [](engine::Scene& s) { game::BuildDemoScene(s, INDEX, true); });
    h.engine().LoadSceneNow(INDEX);
    engine::Ref<engine::GameObject> firstCanvas(h.engine().activeScene().FindObject("Canvas"));
    ASSERT_TRUE(firstCanvas);

    h.StepSeconds(1.0);
    auto* toast = game::ToastMessagePopup::Instance();
    ASSERT_NE(toast, nullptr);
    h.StepSeconds(1.0);
    EXPECT_EQ(toast->messageLabel->text(), "Wave 3 cleared! +100 gold");

    h.StepSeconds(4.0);  // the popup closes and the scene reloads through the loader
    EXPECT_FALSE(firstCanvas);
    EXPECT_NE(h.engine().activeScene().FindObject("Canvas"), nullptr);
    ASSERT_NE(game::SceneLoader::Instance(), nullptr);
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}
