// The bot between levels, in the real menu through fingers: it takes the daily reward, claims
// mission stages and shop offers, each claim counted once and seen in the balances and in what the
// game stored; and it stops, saying so, when no energy can be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/LevelStatusManager.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"
#include "foundation/SaveUtility.h"
#include "progression/BaseRewardController.h"
#include "progression/DailyPopup.h"
#include "progression/DailyRewardSaveData.h"
#include "progression/HeroCardSO.h"
#include "progression/MissionSO.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

TEST_F(GameFixture, BetweenLevelsTheBotClaimsTheDayMissionStagesOffersAndUpgradesEachSeenInTheBalances) {
    GameInstance game(db);
    autoplay::BotOptions bot;
    bot.levels = 2;
    const autoplay::RunResult run = game.Play(bot, 5);
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    const autoplay::AutoplayReport& report = run.report;
    EXPECT_EQ(report.dailyClaimed, 1);  // one calendar day: one claim
    EXPECT_GT(report.missionsClaimed, 0);
    EXPECT_GT(report.offersClaimed, 0);
    EXPECT_GT(report.cardsUpgraded, 0);
    ASSERT_EQ(run.claims.size(), static_cast<size_t>(report.dailyClaimed + report.missionsClaimed +
                                                     report.offersClaimed + report.cardsUpgraded));
    for (const autoplay::MetaClaim& claim : run.claims) {
        if (claim.what.starts_with("upgrade "))
            EXPECT_LT(claim.after.gold, claim.before.gold) << claim.what << " cost no gold";
        else
            EXPECT_TRUE(claim.after.AnyAbove(claim.before)) << claim.what << " raised no balance";
    }

    // Every counted upgrade is a card level the game stored.
    int levelsGained = 0;
    for (const auto& kind : db.heroes()) levelsGained += kind->card.GetLevel() - 1;
    EXPECT_EQ(levelsGained, report.cardsUpgraded);

    // What the game stored agrees with the counts: the day index, the stages paid, the claims of
    // every offer's day window.
    ASSERT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    game.h.Step(5);
    const auto daily = SaveUtility::LoadFromDisk<DailyRewardSaveData>(DailyPopup::SAVE_NAME);
    ASSERT_TRUE(daily.has_value());
    EXPECT_EQ(daily->dayIndex, report.dailyClaimed);
    int stages = 0;
    for (const auto& mission : db.missions()) stages += mission->GetLevel() + (mission->IsClaimed() ? 1 : 0);
    EXPECT_EQ(stages, report.missionsClaimed);
    std::vector<BaseRewardController*> offers;
    game.h.engine().FindObjectsOfType(offers, true);
    ASSERT_FALSE(offers.empty());
    int offerClaims = 0;
    for (const BaseRewardController* offer : offers) offerClaims += offer->saveData.currentReceivingAmount;
    EXPECT_EQ(offerClaims, report.offersClaimed);
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST_F(GameFixture, TheBotBuysGoldWithGemsOnlyForAnUpgradeItHasTheFragmentsFor) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    // Three cards ready for their first upgrade and no gold: the day's reward pays for two of
    // them, the third needs gold from the shop.
    GameInstance::SetBalance(ResourceType::Gold, 0);
    GameInstance::SetBalance(ResourceType::Gem, 100);
    int ready = 0;
    for (const auto& kind : db.heroes()) {
        auto& card = const_cast<HeroCardSO&>(kind->card);
        if (!card.GetUnlockState() || ready == 3) continue;
        card.IncreaseCardAmount(card.totalCardAmount[0]);
        ++ready;
    }
    ASSERT_EQ(ready, 3);
    autoplay::BotOptions bot;
    bot.levels = 1;
    const autoplay::RunResult run = game.Play(bot, 1);
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    int bought = 0;
    for (size_t i = 0; i < run.claims.size(); ++i) {
        if (run.claims[i].what != "offer OfferGemGold") continue;
        ++bought;
        // Each sack of gold is spent at once on the upgrade it was bought for.
        ASSERT_LT(i + 1, run.claims.size()) << "gold bought and never spent";
        EXPECT_TRUE(run.claims[i + 1].what.starts_with("upgrade ")) << "gold bought, then " << run.claims[i + 1].what;
        EXPECT_LT(run.claims[i].after.gems, run.claims[i].before.gems);
    }
    EXPECT_GE(bought, 1);
    EXPECT_GE(run.report.cardsUpgraded, 3);
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST_F(GameFixture, WithNoEnergyNoGemsAndNoAdvertisementTheBotStopsAndSaysSo) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    GameInstance::SetBalance(ResourceType::Energy, 0);
    GameInstance::SetBalance(ResourceType::Gem, 0);
    autoplay::BotOptions bot;
    bot.levels = 3;
    bot.playMeta = false;  // nothing from the shop or the missions to buy energy with
    // The test mediation has nothing to show from the start on.
    const autoplay::RunResult run = game.Play(bot, 1, game.AdsNoFillFromNowOn());
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.error, "out of energy and gems after 0 of 3 levels won");
    EXPECT_TRUE(run.report.levels.empty());
    EXPECT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    EXPECT_LT(GameInstance::Balance(ResourceType::Energy), db.economy().energy.levelStartingCost);
}

TEST_F(GameFixture, ALostLevelIsReplayedUntilTheAttemptsRunOut) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    const int lastLevel = static_cast<int>(db.levels().size()) - 1;
    LevelStatusManager::Data status;
    status.currentLevel = lastLevel;
    SaveUtility::SaveToDisk(LevelStatusManager::SAVE_NAME, status);
    autoplay::BotOptions bot;
    bot.maxHeroesOnBoard = 1;  // a weak player: the castle falls
    bot.acceptRevive = false;
    bot.acceptDoubling = false;
    bot.maxAttemptsPerLevel = 2;
    const autoplay::RunResult run = game.Play(bot);
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.error, fmt::format("level {} lost 2 times in a row", lastLevel));
    ASSERT_EQ(run.report.levels.size(), 2u);
    for (const autoplay::LevelReport& level : run.report.levels) {
        EXPECT_EQ(level.level, lastLevel);
        EXPECT_EQ(level.result, "lost");
    }
}
