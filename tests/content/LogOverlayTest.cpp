// The development log overlay as the game builds it: lines arrive as rows, filters hide them.
#include <gtest/gtest.h>

#include "content/kit/LogOverlay.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Clipboard.h"
#include "foundation/LogDisplayManager.h"
#include "foundation/LogElementController.h"

// Builds the overlay into a headless scene, logs warnings and reads the outcome back from the rows
// the manager holds. The development flag is static state shared by the tests, so each one turns
// it on before BuildLogOverlay and off again once the inner block has destroyed its harness. With
// the flag off, the same build call leaves no manager instance.
TEST(LogOverlayTest, DevelopmentBuildShowsLoggedLinesAsRows) {
    engine::Application::SetDevelopmentBuild(true);
    {
        engine::Harness h;
        h.BuildScene([](engine::Scene& s) { game::BuildLogOverlay(s); });
        auto* manager = game::LogDisplayManager::Instance();
        ASSERT_NE(manager, nullptr);
        engine::Log::Warning("castle under attack");
        engine::Log::Warning("castle under attack");
        h.Step(2);
        manager->ShowButtonClicked();
        h.Step(30);
        ASSERT_EQ(manager->logStringElements.size(), 1u);  // the repeat folds into one row
        auto* row = manager->logStringElements[0].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->logText->text().find("castle under attack"), std::string::npos);
        // Both warnings count, the first one included: two equal lines give 2.
        EXPECT_EQ(row->stackCount, 2);
    }
    engine::Application::SetDevelopmentBuild(false);
    // The first harness is already destroyed here, so the null instance below tells about this
    // build alone.
    engine::Harness release;
    release.BuildScene([](engine::Scene& s) { game::BuildLogOverlay(s); });
    EXPECT_EQ(game::LogDisplayManager::Instance(), nullptr);
}

TEST(LogOverlayTest, CopyButtonCopiesTheShownLineOnce) {
    engine::Application::SetDevelopmentBuild(true);
    {
        engine::Harness h;
        h.BuildScene([](engine::Scene& s) { game::BuildLogOverlay(s); });
        engine::Log::Warning("castle under attack");
        h.Step(2);
        auto* manager = game::LogDisplayManager::Instance();
        ASSERT_NE(manager, nullptr);
        // ShowButtonClicked was not called in this test; the row is there after two frames all the
        // same.
        ASSERT_EQ(manager->logStringElements.size(), 1u);
        manager->logStringElements[0]->ShowFullLogButtonClicked();
        std::vector<std::string> copies;
        game::Clipboard::SetWriter([&](const std::string& text) { copies.push_back(text); });
        std::vector<engine::Button*> buttons;
        h.engine().FindObjectsOfType(buttons, true);
        engine::Button* copy = nullptr;
        for (engine::Button* button : buttons)
            if (button->gameObject().name() == "LogCopy") copy = button;
        ASSERT_NE(copy, nullptr);
        copy->onClick.Raise();
        // The writer holds `copies` by reference, so it is taken off before that vector goes out
        // of scope.
        game::Clipboard::SetWriter({});
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(copies[0].find("castle under attack"), std::string::npos);
    }
    engine::Application::SetDevelopmentBuild(false);
}
