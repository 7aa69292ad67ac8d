// The game played end to end by the autoplay bot: launch, menu, a level, its popups, back to the
// menu; losing with and without a revive; energy over a moved clock.
#include <gtest/gtest.h>

#include <optional>

#include "battle/LevelStatusManager.h"
#include "battle/ResumeDataManager.h"
#include "battle/WaveManager.h"
#include "content/scenes/BootstrapScene.h"
#include "engine/Clock.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "progression/DailyPopup.h"
#include "progression/LevelDisplayer.h"
#include "progression/ResourceController.h"
#include "progression/ResourceManager.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

// Plays whole games through the bot and compares the run's report with what is left behind: the
// counters in the menu, the stored level and the resume marker. A scenario is prepared by storing
// balances and a level record after the GameInstance exists and before Play launches it. Balance
// reads a live counter, so the tests step two frames in the menu before using it, while
// StoredLevel reads the record on disk. Loser and StartOnLevel together bring about a defeat.
int Balance(ResourceType type) { return GameInstance::Balance(type); }

// The gems a reward list pays.
int GemsIn(const std::vector<Item>& rewards) {
    // The cast gives null for an item that is not a currency, so such items and other currencies
    // add nothing. Several gem entries add up: 5 and 10 give 15.
    int gems = 0;
    for (const Item& item : rewards)
        if (auto* resource = dynamic_cast<const ResourceItemSO*>(item.itemSO);
            resource && resource->resourceType == ResourceType::Gem)
            gems += item.amount;
    return gems;
}

// Reads the record on disk rather than the running manager, so it shows where the next launch
// would begin.
int StoredLevel() {
    LevelStatusManager::Data status;
    SaveUtility::TryLoadFromDisk(LevelStatusManager::SAVE_NAME, status);
    return status.currentLevel;
}

// A weak player: one hero only, on a late level, so the castle falls.
autoplay::BotOptions Loser() {
    autoplay::BotOptions bot;
    bot.maxHeroesOnBoard = 1;
    bot.acceptDoubling = false;
    bot.replayLost = false;  // the run ends with the loss
    bot.playMeta = false;    // the balances are the battle's alone
    return bot;
}

// The level is an index into the content's list, counted from 0. Call it after creating the
// GameInstance, whose data directory takes the record, and before Play.
void StartOnLevel(int level) {
    LevelStatusManager::Data status;
    status.currentLevel = level;
    SaveUtility::SaveToDisk(LevelStatusManager::SAVE_NAME, status);
}

}  // namespace

TEST_F(GameFixture, LaunchPlaysTheTutorialAndTheFirstLevelAndTheMenuOffersTheNext) {
    GameInstance game(db);
    const int gemsBefore = db.FindCurrency(ResourceType::Gem)->startingCount;
    autoplay::BotOptions bot;
    bot.acceptDoubling = false;
    bot.playMeta = false;  // the balances are the levels' rewards and the day's alone
    const autoplay::RunResult run = game.Play(bot);
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    // A new player's first battle is the tutorial, level 0.
    ASSERT_EQ(run.report.levels.size(), 2u);
    for (int64_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const autoplay::LevelReport& level = run.report.levels[static_cast<size_t>(i)];
        EXPECT_EQ(level.level, i);
        EXPECT_EQ(level.result, "won");
        EXPECT_EQ(level.wavesCleared, level.waveCount);
        EXPECT_GT(level.castleHp, 0);
        EXPECT_GT(level.heroesPlaced, 0);
        // The heroes' damage by type: only content types, and every wave was cleared by someone.
        ASSERT_FALSE(level.damageByHeroType.empty());
        for (const auto& [type, damage] : level.damageByHeroType) {
            EXPECT_NE(db.FindHero(type), nullptr) << type;
            EXPECT_GT(damage, 0) << type;
        }
    }
    EXPECT_GT(run.report.levels[0].specialsFired, 0);
    EXPECT_GT(run.report.levels[0].merges, 0);

    // Back in the menu: the rewards are kept, the next level is offered, nothing to resume.
    ASSERT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    game.h.Step(2);
    const int rewardGems = GemsIn(db.levels()[0].successRewards) + GemsIn(db.levels()[1].successRewards);
    EXPECT_EQ(Balance(ResourceType::Gem), gemsBefore + rewardGems);
    EXPECT_EQ(StoredLevel(), 2);
    LevelDisplayer* caption = game.h.engine().FindObjectOfType<LevelDisplayer>();
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->levelText.Get(), nullptr);
    EXPECT_EQ(caption->levelText->text(), "2-" + db.levels()[2].name);
    ResumeDataManager::Data marker;
    EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker));
    // The first launch's daily reward was claimed on the way to the level: day 2 comes next.
    const auto daily = SaveUtility::LoadFromDisk<DailyRewardSaveData>(DailyPopup::SAVE_NAME);
    ASSERT_TRUE(daily.has_value());
    EXPECT_EQ(daily->dayIndex, 1);
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST_F(GameFixture, BotWinsTheTutorialAndTheFirstLevelForEverySeed) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameInstance game(db);
        const autoplay::RunResult run = game.Play({}, seed);
        ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
        ASSERT_EQ(run.report.levels.size(), 2u);
        for (const autoplay::LevelReport& level : run.report.levels) EXPECT_EQ(level.result, "won") << level.level;
    }
}

TEST_F(GameFixture, AFallenCastleIsRevivedForGemsOrAnAdvertisementOrLost) {
    const struct {
        const char* what;
        int gems;
        bool acceptRevive;
        bool revived;
        // Despite its name it is compared for equality, after the fail reward is added. If a
        // revive cost 30, the first case would have to end at 70 plus the fail gems.
        int gemsAfterAtMost;  // the balance in the end, before any fail reward
    } cases[] = {
        {"for gems", 100, true, true, 100 - db.economy().revive.cost},
        {"for an advertisement", 0, true, true, 0},
        {"declined", 100, false, false, 100},
    };
    const int lastLevel = static_cast<int>(db.levels().size()) - 1;
    const int failGems = GemsIn(db.levels()[static_cast<size_t>(lastLevel)].failRewards);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameInstance game(db);
        GameInstance::SetBalance(ResourceType::Gem, c.gems);
        StartOnLevel(lastLevel);
        autoplay::BotOptions bot = Loser();
        bot.acceptRevive = c.acceptRevive;
        // Only the case without gems turns to the advertisement, which is why one watched ad is
        // expected there and none in the other two.
        bot.preferAdRevive = c.gems == 0;
        const autoplay::RunResult run = game.Play(bot);
        ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
        ASSERT_EQ(run.report.levels.size(), 1u);
        const autoplay::LevelReport& level = run.report.levels[0];
        // A revived run is lost as well: the revive only delays the defeat, because the single
        // hero cannot hold the castle afterwards.
        EXPECT_EQ(level.result, "lost");
        // The streamed lambda runs only when the expectation fails, so the log is searched just
        // for a failure message.
        EXPECT_EQ(level.revived, c.revived) << [&] {
            std::string out;
            for (const engine::LogLine& line : game.h.logs())
                if (line.text.find("Ad") != std::string::npos || line.text.find("Revive") != std::string::npos)
                    out += line.text + "\n";
            return out;
        }();
        EXPECT_EQ(level.castleHp, 0);
        EXPECT_EQ(level.adsWatched, c.gems == 0 ? 1 : 0);
        // Lost: the level stays, the resume files are gone, the fail rewards are paid.
        EXPECT_EQ(StoredLevel(), lastLevel);
        ResumeDataManager::Data marker;
        EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker));
        game.h.Step(2);
        EXPECT_EQ(Balance(ResourceType::Gem), c.gemsAfterAtMost + failGems);
    }
}

TEST_F(GameFixture, EnergyIsSpentOnPlayAndComesBackOverAMovedClockUpToTheCap) {
    const int cost = db.economy().energy.levelStartingCost;
    const int minutes = db.economy().energy.minutePerEnergy;
    GameInstance game(db);
    // Exactly the price of one start, so the balance after the run has to be 0.
    GameInstance::SetBalance(ResourceType::Energy, cost);
    // Holds the clock still, so real time spent on the run cannot add energy. The Advance calls
    // below then move this held time.
    engine::Clock::SetOverride(engine::Clock::NowTimePoint());
    autoplay::BotOptions bot;
    bot.acceptDoubling = false;
    const autoplay::RunResult run = game.Play(bot);
    ASSERT_TRUE(run.completed) << run.error;
    ASSERT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    game.h.Step(2);
    EXPECT_EQ(Balance(ResourceType::Energy), 0);

    // The game left alone: one point per interval, however the clock moves, up to 50.
    engine::Clock::Advance(minutes * 60.0 * 3 + 30);
    game.h.Step(2);
    EXPECT_EQ(Balance(ResourceType::Energy), 3);
    // A whole day is worth far more than the room left: at 5 minutes per point it would be 288
    // points, yet the balance stops at 50.
    engine::Clock::Advance(24 * 3600.0);
    game.h.Step(2);
    EXPECT_EQ(Balance(ResourceType::Energy), 50);
    // The override is static and would outlast this test, so it is lifted for the tests that
    // follow.
    engine::Clock::SetOverride(std::nullopt);
}

TEST_F(GameFixture, WithNoAdvertisementToShowThePlayerCanStillEndTheLevel) {
    GameInstance game(db);
    GameInstance::SetBalance(ResourceType::Gem, 0);
    StartOnLevel(static_cast<int>(db.levels().size()) - 1);
    autoplay::BotOptions options = Loser();
    options.preferAdRevive = true;
    bool noFill = false;
    // The test mediation has nothing to show from the start on.
    const autoplay::RunResult run = game.Play(options, 1, game.AdsNoFillFromNowOn(&noFill));
    ASSERT_TRUE(noFill);
    ASSERT_TRUE(run.completed) << run.error;
    ASSERT_EQ(run.report.levels.size(), 1u);
    // The revive could not be watched (the toast said so); declining led to the fail popup.
    EXPECT_EQ(run.report.levels[0].result, "lost");
    EXPECT_FALSE(run.report.levels[0].revived);
    EXPECT_TRUE(game.h.HasLog("Error displaying ad") || game.h.HasLog("AdsIntegration | Ad result handled: Rewarded, Fail"));
    EXPECT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
}

TEST_F(GameFixture, ALevelStillBeingPlayedWhenTheRunStopsIsReportedUnfinished) {
    GameInstance game(db);
    gk::test::SkipTutorial();
    // The player closes the game during the second wave.
    const autoplay::RunResult run = game.Play({}, 1, [&] {
        if (WaveManager* waves = WaveManager::Instance(); waves && waves->GetCurrentWaveIndex() == 1 && waves->IsWaveActive())
            game.h.engine().RequestQuit();
    });
    EXPECT_FALSE(run.completed);
    ASSERT_EQ(run.report.levels.size(), 1u);
    const autoplay::LevelReport& level = run.report.levels[0];
    EXPECT_EQ(level.level, 1);
    EXPECT_EQ(level.result, "unfinished");
    EXPECT_EQ(level.wavesCleared, 1);
    EXPECT_GT(level.heroesPlaced, 0);
    EXPECT_GT(level.frames, 0);
}
