// The developer panel of a development build, opened from the menu's "DEV" button by a finger.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "progression/DeveloperPanel.h"
#include "tests/shots/PosedGame.h"

using namespace game;
using gk::test::PosedGame;

TEST_F(PosedGame, DeveloperPanel) {
    engine::Application::SetDevelopmentBuild(true);
    SetStoredLevel(3);  // a player past the first levels, as a tester usually is
    const bool launched = LaunchToMenu();
    engine::GameObject* opener = h().engine().activeScene().FindObject("DeveloperButton");
    if (launched && opener) {
        fingers->Tap(engine::GetRectTransform(*opener)->ScreenRect().center());
        h().Step(SETTLE_FRAMES);
    }
    engine::Application::SetDevelopmentBuild(false);
    ASSERT_TRUE(launched);
    ASSERT_NE(opener, nullptr);
    DeveloperPanel* panel = DeveloperPanel::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isShown);
    const gk::test::Pixels frame = Shoot("developer-panel");
    // Every button drawn: each one's face holds its colour and its caption's.
    for (const auto& button : panel->buttons)
        EXPECT_GT(frame.DistinctColors(engine::GetRectTransform(button->gameObject())->ScreenRect()), 2)
            << button->gameObject().name();
    EXPECT_EQ(game->ErrorLogs(), "");
}
