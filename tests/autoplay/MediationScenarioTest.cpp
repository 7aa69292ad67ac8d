// The game's own advertisements through the SDK: with the mediation adapter registered, the entry
// scene's ads layer uses the production provider, and the bot's revive and double reward go
// facade -> adapter -> mediation service -> on-screen test advertisement; with no fill the level
// still ends; and the same seed gives the same report.
#include <gtest/gtest.h>

#include <string>

#include "battle/LevelStatusManager.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "foundation/SaveUtility.h"
#include "monetization/BeaconAdIntegrationProvider.h"
#include "monetization/TestMediationAdProvider.h"
#include "sdk/Beacon.h"
#include "tests/autoplay/GameFixture.h"
#include "tests/common/MediationRig.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;
using gk::test::MediationRig;

namespace {

// The adapter on a surviving object with the content's test advertisement timings, initialising
// as the start-up pipeline has it do before the entry scene.
void AttachSdkMediation(GameInstance& game, MediationRig& rig) {
    platform::TestMediationSettings settings = platform::MediationSettingsFor(game.db.economy().testAds);
    settings.initializeDelayMs = 0;
    rig.Create(game.h.engine().persistentScene().CreateObject("Sdk"), settings);
    rig.adapter->StartRoutine(rig.adapter->InitializeAsync(beacon::Beacon::MakePrivacyBundle()));
}

// Writes the save that holds the current level, so the tests call it after building the
// GameInstance, which holds the data directory, and before Play. The level is a zero-based index:
// with 10 levels they pass 10 - 1 = 9, the last one.
void StartOnLevel(int level) {
    LevelStatusManager::Data status;
    status.currentLevel = level;
    SaveUtility::SaveToDisk(LevelStatusManager::SAVE_NAME, status);
}

// A weak player on the last level: the castle falls and the revive offer comes.
autoplay::BotOptions ReviveByAdvertisement() {
    autoplay::BotOptions bot;
    bot.maxHeroesOnBoard = 1;
    bot.acceptDoubling = false;
    // A lost level is not started again, which keeps the report to the single entry that the tests
    // below read as levels[0].
    bot.replayLost = false;
    bot.playMeta = false;
    bot.acceptRevive = true;
    bot.preferAdRevive = true;
    return bot;
}

}  // namespace

TEST_F(GameFixture, ARevivingAdvertisementGoesThroughTheSdkMediation) {
    GameInstance game(db);
    MediationRig rig;
    AttachSdkMediation(game, rig);
    // With no gems left a revive cannot be paid in gems, so a revive in the report points to the
    // advertisement.
    GameInstance::SetBalance(ResourceType::Gem, 0);
    StartOnLevel(static_cast<int>(db.levels().size()) - 1);
    const autoplay::RunResult run = game.Play(ReviveByAdvertisement());
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    ASSERT_EQ(run.report.levels.size(), 1u);
    EXPECT_TRUE(run.report.levels[0].revived);
    EXPECT_EQ(run.report.levels[0].adsWatched, 1);
    // The pair of checks shows which provider the scene chose: the SDK's is present, and the plain
    // test provider was not created beside it.
    EXPECT_NE(game.h.engine().FindObjectOfType<BeaconAdIntegrationProvider>(), nullptr);
    EXPECT_EQ(game.h.engine().FindObjectOfType<TestMediationAdProvider>(), nullptr);
    // The placement is taken from the content's economy, so the expected line follows the data.
    // This log and the two after it mark the request, the SDK's reward callback and the game's
    // handling of the result.
    EXPECT_TRUE(game.h.HasLog("Beacon (singleton).MEDIATION_ShowRewarded start, placement: " +
                              db.economy().placements.revive));
    EXPECT_TRUE(game.h.HasLog("BeaconMaxSdk.OnAdReceivedRewardEventRewarded"));
    EXPECT_TRUE(game.h.HasLog("AdsIntegration | Ad result handled: Rewarded, Success"));
}

TEST_F(GameFixture, TheDoubledRewardOfAWonLevelGoesThroughTheSdkMediation) {
    GameInstance game(db);
    MediationRig rig;
    AttachSdkMediation(game, rig);
    autoplay::BotOptions bot;
    bot.playMeta = false;
    const autoplay::RunResult run = game.Play(bot, 1);
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    int watched = 0;
    // Summed over the run and checked only against a lower bound, because the test does not fix
    // how many levels offer a doubled reward.
    for (const autoplay::LevelReport& level : run.report.levels) watched += level.adsWatched;
    EXPECT_GE(watched, 1);
    EXPECT_TRUE(game.h.HasLog("Beacon (singleton).MEDIATION_ShowRewarded start, placement: " +
                              db.economy().placements.doubleReward));
    EXPECT_TRUE(game.h.HasLog("BeaconMaxSdk.OnAdDisplayedEventRewarded"));
}

TEST_F(GameFixture, WithoutFillInTheSdkMediationTheRevivedLevelIsStillLost) {
    GameInstance game(db);
    MediationRig rig;
    AttachSdkMediation(game, rig);
    GameInstance::SetBalance(ResourceType::Gem, 0);
    StartOnLevel(static_cast<int>(db.levels().size()) - 1);
    bool noFill = false;
    // The third argument is a hook called during play. It turns the fill off and reports that
    // through noFill, so the flag has to outlive the call, and the assertion below proves the
    // switch really happened.
    const autoplay::RunResult run = game.Play(ReviveByAdvertisement(), 1, game.AdsNoFillFromNowOn(&noFill));
    ASSERT_TRUE(noFill);
    ASSERT_TRUE(run.completed) << run.error;
    ASSERT_EQ(run.report.levels.size(), 1u);
    EXPECT_EQ(run.report.levels[0].result, "lost");
    EXPECT_FALSE(run.report.levels[0].revived);
    // The refused advertisement is itself logged as an error, so this test looks for that line
    // instead of expecting an empty error log.
    EXPECT_TRUE(game.h.HasLog(engine::LogType::Error, "BeaconProvider | Beacon Rewarded Error: NoFill"));
}

TEST_F(GameFixture, TheSameSeedGivesTheSameReportThroughTheSdkMediation) {
    std::string reports[2];
    // Each round builds its own game and rig, destroyed at the end of the iteration, so the second
    // run does not reuse the first one's objects.
    for (std::string& report : reports) {
        GameInstance game(db);
        MediationRig rig;
        AttachSdkMediation(game, rig);
        GameInstance::SetBalance(ResourceType::Gem, 0);
        StartOnLevel(static_cast<int>(db.levels().size()) - 1);
        autoplay::RunResult run = game.Play(ReviveByAdvertisement(), 5);
        ASSERT_TRUE(run.completed) << run.error;
        ASSERT_TRUE(run.report.levels[0].revived);
        // Wall-clock times depend on the machine and differ between equal runs, so they are zeroed
        // or reset before the report becomes text; whatever else ToJson writes must match exactly.
        for (autoplay::LevelReport& level : run.report.levels) level.wallSeconds = 0;
        run.report.coldStartSeconds.reset();
        run.report.totalWallSeconds.reset();
        report = run.report.ToJson();
    }
    EXPECT_EQ(reports[0], reports[1]);
}
