// A fixture for tests of the game's scenes as a player on a given level meets them: the shipped
// content on a headless engine at 540 × 960, with the current level stored before a scene loads.
#pragma once

#include <gtest/gtest.h>

#include "battle/LevelStatusManager.h"
#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/SaveUtility.h"
#include "tests/common/ScopedDataDirectory.h"

namespace gk::test {

struct StoredLevelScenes : ::testing::Test {
    ScopedDataDirectory dir;
    game::ContentDatabase db;
    engine::Harness h;

    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        ASSERT_TRUE(db.Load().ok);
        game::RegisterGameScenes(h.engine(), db);
    }

    // Loads `scene` with `level` (0 = the first) stored as the current level, and runs two frames.
    void OpenOn(int scene, int level) {
        game::LevelStatusManager::Data status;
        status.currentLevel = level;
        game::SaveUtility::SaveToDisk(game::LevelStatusManager::SAVE_NAME, status);
        h.engine().LoadSceneNow(scene);
        h.Step(2, 1.0 / 60.0);
    }
};

}  // namespace gk::test
