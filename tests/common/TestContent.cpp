// Shared content helpers of the tests.
#include "tests/common/TestContent.h"

#include <gtest/gtest.h>

#include "battle/LevelStatusManager.h"
#include "engine/Preferences.h"
#include "foundation/SaveUtility.h"
#include "heroes/GameplayTutorialManager.h"

namespace gk::test {

const game::ContentDatabase& ShippedContent() {
    static game::ContentDatabase db;
    // The static initialiser runs once per program, so the individual load errors are reported
    // only in the first test that asks for the content.
    static const bool ok = [] {
        const game::LoadResult result = db.Load();
        for (const std::string& e : result.errors) ADD_FAILURE() << e;
        return result.ok;
    }();
    // Checked on every call, so later tests also fail after a bad load instead of running on
    // incomplete content.
    EXPECT_TRUE(ok);
    return db;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::string ErrorLogs(const engine::Harness& h) {
    std::string out;
    for (const engine::LogLine& line : h.logs())
        if (line.type == engine::LogType::Error || line.type == engine::LogType::Exception) out += line.text + "\n";
    return out;
}

void SkipTutorial() {
    // Tutorial progress is kept in the preferences and the level counter in a save file, so the
    // test's data directory must be set up before this is called.
    engine::Preferences::SetInt(game::GameplayTutorialManager::SAVE_NAME, game::GameplayTutorialManager::LEVEL_FINISHED);
    game::LevelStatusManager::Data status;
    if (game::SaveUtility::TryLoadFromDisk(game::LevelStatusManager::SAVE_NAME, status)) return;
    status.currentLevel = 1;
    game::SaveUtility::SaveToDisk(game::LevelStatusManager::SAVE_NAME, status);
}

}  // namespace gk::test
