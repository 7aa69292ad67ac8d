// The game on a disk that refuses writes: the notice shows, the report counts the failed saves and
// tells a replayed win from progress; a stored level at the integer maximum is reported as it is.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "battle/LevelStatusManager.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Files.h"
#include "engine/SaveHealth.h"
#include "engine/ui/Text.h"
#include "foundation/SaveErrorNotice.h"
#include "foundation/SaveUtility.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

TEST_F(GameFixture, WhenTheDiskIsFullAWinIsNotProgressAndTheNoticeStaysUntilASaveSucceeds) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    bool full = true;
    engine::Files::SetWriteFault([&full](engine::WriteStep step, const std::string&) {
        return full && step == engine::WriteStep::Create ? ENOSPC : 0;
    });
    // The disk has room again once the bot is back in the menu after its second level; the writes
    // that failed are then made after the next one that succeeds.
    int menuVisits = 0;
    int lastScene = -1;
    bool shownWhileFull = false;
    std::string messageWhileFull;
    autoplay::BotOptions bot;
    bot.levels = 3;
    bot.acceptDoubling = false;
    const autoplay::RunResult run = game.Play(bot, 1, [&] {
        const int scene = game.h.engine().activeScene().buildIndex();
        if (scene != lastScene && scene == MENU_SCENE) ++menuVisits;
        lastScene = scene;
        if (SaveErrorNotice* notice = SaveErrorNotice::Instance(); notice && full && notice->IsShown()) {
            shownWhileFull = true;
            messageWhileFull = notice->message ? notice->message->text() : "";
        }
        if (menuVisits == 3) full = false;
    });
    engine::Files::SetWriteFault({});
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    ASSERT_EQ(run.report.levels.size(), 3u);

    EXPECT_TRUE(shownWhileFull);
    EXPECT_EQ(messageWhileFull, "Progress cannot be saved: No space left on device");
    // The first win was not stored, so level 1 is played again; the second win is stored once the
    // disk has room, before the third battle.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const autoplay::LevelReport& level = run.report.levels[i];
        EXPECT_EQ(level.level, i < 2 ? 1 : 2);
        EXPECT_EQ(level.result, "won");
        EXPECT_EQ(level.progressSaved, i == 2);
        if (i < 2) {
            EXPECT_GT(level.saveErrors, 0);
        }
    }
    EXPECT_GE(run.report.saveErrors, run.report.levels[0].saveErrors + run.report.levels[1].saveErrors);
    const std::string json = run.report.ToJson();
    EXPECT_NE(json.find("\"progress_saved\": false"), std::string::npos);
    EXPECT_NE(json.find("\"save_errors\": " + std::to_string(run.report.saveErrors)), std::string::npos);

    LevelStatusManager::Data stored;
    ASSERT_TRUE(SaveUtility::TryLoadFromDisk(LevelStatusManager::SAVE_NAME, stored));
    EXPECT_EQ(stored.currentLevel, 3);
    ASSERT_NE(SaveErrorNotice::Instance(), nullptr);
    EXPECT_FALSE(SaveErrorNotice::Instance()->IsShown()) << engine::SaveHealth::FailingReason();
}

TEST_F(GameFixture, AStoredLevelAtTheIntegerMaximumIsReportedWithoutOverflow) {
    GameInstance game(db);
    LevelStatusManager::Data status;
    status.currentLevel = INT_MAX;
    SaveUtility::SaveToDisk(LevelStatusManager::SAVE_NAME, status);
    autoplay::BotOptions bot;
    bot.maxHeroesOnBoard = 1;  // lose quickly
    bot.replayLost = false;
    bot.acceptRevive = false;
    bot.acceptDoubling = false;
    const autoplay::RunResult run = game.Play(bot);
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    ASSERT_EQ(run.report.levels.size(), 1u);
    EXPECT_EQ(run.report.levels[0].level, int64_t{INT_MAX});
    EXPECT_FALSE(run.report.levels[0].progressSaved);
}
