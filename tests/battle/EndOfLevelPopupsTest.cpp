// The end-of-level popups: the one revive per level (gems, advertisement without an ads layer,
// declining), the fail popup's rewards and pause, the win popup's rewards, level advance and
// doubling, repeated opening, and popups whose interface widgets are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "tests/battle/EndOfLevelScene.h"

using namespace game;

namespace {

struct EndOfLevelPopups : ::testing::Test, gk::test::EndOfLevelScene {
    void TapGemRevive() { revive->gemReviveButton->onClick.Raise(); }
    void TapAdRevive() { revive->adReviveButton->onClick.Raise(); }
    void TapCancel() { revive->cancelButton->onClick.Raise(); }
    void TapDoubleReward() { win->doubleRewardButton->onClick.Raise(); }
};

}  // namespace

TEST_F(EndOfLevelPopups, GemReviveSpendsTheCostRestoresTheCastleAndLetsTimeRun) {
    Build();
    EXPECT_EQ(revive->costText->text(), std::to_string(REVIVE_COST));
    EXPECT_EQ(revive->currencyIcon->sprite(), "Gem_icon");
    Fall();
    ASSERT_TRUE(revive->isShown);
    EXPECT_EQ(timer->timerBlockers, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(revive->gemDisplayText->text(), std::to_string(STARTING_GEMS));

    TapGemRevive();
    EXPECT_EQ(gemCounter->GetResource(), STARTING_GEMS - REVIVE_COST);
    EXPECT_EQ(castle->GetCurrentHp(), MAX_HP);
    EXPECT_FALSE(revive->isShown);
    EXPECT_EQ(timer->timerBlockers, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(dir.Read("_resumeData_Revive.quill"), R"({"isRevived":true})");
    EXPECT_EQ(h.CountLogs("PlayerRevive Purchased"), 1u);

    TapGemRevive();  // a tap during the fade-out charges nothing
    EXPECT_EQ(gemCounter->GetResource(), STARTING_GEMS - REVIVE_COST);
    EXPECT_FALSE(fail->isShown);
}

TEST_F(EndOfLevelPopups, TheGemButtonFollowsTheBalanceAtOpening) {
    const struct {
        int balance;
        bool interactable;
    } cases[] = {{0, false}, {REVIVE_COST - 1, false}, {REVIVE_COST, true}, {REVIVE_COST + 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        ResumeDataManager::ClearResumeData();  // each case is a new level
        Build();
        gemCounter->SetResource(c.balance);
        Fall();
        ASSERT_TRUE(revive->isShown);
        EXPECT_EQ(revive->gemReviveButton->interactable(), c.interactable);
        EXPECT_EQ(revive->gemDisplayText->text(), std::to_string(c.balance));
        gemCounter->SetResource(c.balance + 100);  // the shown balance is the one at opening
        EXPECT_EQ(revive->gemDisplayText->text(), std::to_string(c.balance));
    }

    // Paying without the balance changes nothing but says why.
    ResumeDataManager::ClearResumeData();
    Build();
    gemCounter->SetResource(REVIVE_COST - 1);
    Fall();
    revive->OnTapGemRevive();
    EXPECT_EQ(gemCounter->GetResource(), REVIVE_COST - 1);
    EXPECT_TRUE(revive->isShown);
    EXPECT_FALSE(castle->IsAlive());
    EXPECT_FALSE(dir.Exists("_resumeData_Revive.quill"));
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(toast->messageLabel->text(), RevivePopup::NOT_ENOUGH_GEMS_MESSAGE);
}

TEST_F(EndOfLevelPopups, WithoutAnAdsLayerTheAdvertisedReviveSucceedsAtOnce) {
    Build();
    Fall();
    TapAdRevive();
    EXPECT_EQ(castle->GetCurrentHp(), MAX_HP);
    EXPECT_EQ(gemCounter->GetResource(), STARTING_GEMS);
    EXPECT_FALSE(revive->isShown);
    EXPECT_EQ(timer->timerBlockers, 0);
    EXPECT_EQ(h.CountLogs("PlayerRevive Rewarded"), 1u);
}

TEST_F(EndOfLevelPopups, ASecondFallGoesStraightToTheFailPopupWithTimePaused) {
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "revived before the application was closed" : "revived in this run");
        StoreCurrentLevel(1);
        if (resumed) {
            ResumeDataManager::CreateResumeData(3);
            dir.Write("_resumeData_Revive.quill", R"({"isRevived":true})");
            Build();
        } else {
            ResumeDataManager::CreateResumeData(3);
            Build();
            Fall();
            TapGemRevive();
            ASSERT_TRUE(castle->IsAlive());
            h.Step();
        }
        h.ClearLogs();
        const int goldBefore = goldCounter->GetResource();  // balances are kept between the runs
        Fall();
        EXPECT_FALSE(revive->isShown);
        EXPECT_FALSE(revive->holdsPause);
        EXPECT_TRUE(fail->isShown);
        EXPECT_EQ(timer->timerBlockers, 1);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Level 2's consolation rewards, granted and listed in order.
        EXPECT_EQ(Listed(*fail->rewardLister), (std::vector<std::string>{"Gold 5", "Knight cards 1"}));
        EXPECT_EQ(goldCounter->GetResource(), goldBefore + 5);
        EXPECT_EQ(knight.GetCurrentCardAmount(), 1);
        EXPECT_TRUE(knight.GetUnlockState());
        EXPECT_EQ(h.CountLogs("GameEvents | PlayerDeath"), 1u);
        // The lost level cannot be resumed; the level itself is not advanced.
        ResumeDataManager::Data marker;
        EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker));
        EXPECT_FALSE(ResumeFileExists("PlayerHp"));
        EXPECT_FALSE(ResumeFileExists("Revive"));
        EXPECT_EQ(dir.Read("LevelStatus.quill"), R"({"currentLevel":1})");
        // Cards are kept in the global tables; start the next case from none.
        knight.IncreaseCardAmount(-knight.GetCurrentCardAmount());
    }
}

TEST_F(EndOfLevelPopups, DecliningTheReviveOpensTheFailPopupWhichReturnsToTheMenu) {
    Build();
    Fall();
    TapCancel();
    EXPECT_FALSE(revive->isShown);
    EXPECT_FALSE(revive->holdsPause);
    EXPECT_TRUE(fail->isShown);
    EXPECT_EQ(timer->timerBlockers, 1);
    EXPECT_EQ(Listed(*fail->rewardLister), (std::vector<std::string>{"Gold 2"}));
    EXPECT_FALSE(castle->IsAlive());

    fail->continueButton->onClick.Raise();
    fail->continueButton->onClick.Raise();  // the second tap loads nothing more
    h.Step(2);
    EXPECT_EQ(h.engine().activeScene().name(), "Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(EndOfLevelPopups, OpeningTheFailPopupAgainGrantsOnceAndPausesOnce) {
    Build();
    fail->Show();
    fail->Show();
    EXPECT_EQ(timer->timerBlockers, 1);
    timer->Pause();  // someone else's pause, e.g. the settings popup
    popups->HideAllPopups();
    fail->Hide();
    EXPECT_EQ(timer->timerBlockers, 1);
    fail->Show();
    EXPECT_EQ(timer->timerBlockers, 2);
    EXPECT_EQ(goldCounter->GetResource(), STARTING_GOLD + 2);
    EXPECT_EQ(Listed(*fail->rewardLister), (std::vector<std::string>{"Gold 2"}));
    EXPECT_EQ(h.CountLogs("GameEvents | PlayerDeath"), 1u);

    // Likewise the revive popup holds one pause however often it is opened or closed.
    Build();
    Fall();
    revive->Show();
    EXPECT_EQ(timer->timerBlockers, 1);
    revive->Hide();
    revive->Hide();
    EXPECT_EQ(timer->timerBlockers, 0);
}

TEST_F(EndOfLevelPopups, WinningGrantsTheRewardsAdvancesTheLevelAndEndsTheResumableBattle) {
    StoreCurrentLevel(1);
    ResumeDataManager::CreateResumeData(3);
    dir.Write("_resumeData_CurrentWave.quill", R"({"waveIndex":4})");
    Build();
    ASSERT_TRUE(ResumeFileExists("PlayerHp"));

    win->Show();
    win->Show();  // already shown: granted once
    EXPECT_EQ(Listed(*win->rewardLister), (std::vector<std::string>{"Gold 20", "Knight cards 1", "Gems 3"}));
    EXPECT_EQ(goldCounter->GetResource(), STARTING_GOLD + 20);
    EXPECT_EQ(gemCounter->GetResource(), STARTING_GEMS + 3);
    EXPECT_EQ(knight.GetCurrentCardAmount(), 1);
    EXPECT_EQ(dir.Read("LevelStatus.quill"), R"({"currentLevel":2})");
    EXPECT_EQ(levelClearMission.GetCurrentProgress(), 1);
    ResumeDataManager::Data marker;
    EXPECT_FALSE(ResumeDataManager::TryGetResumeData(marker));
    EXPECT_FALSE(ResumeFileExists("PlayerHp"));
    EXPECT_FALSE(ResumeFileExists("CurrentWave"));
    // The win does not stop the battle; the celebration plays on real time.
    EXPECT_EQ(timer->timerBlockers, 0);
    EXPECT_TRUE(win->particle->isPlaying());
    EXPECT_TRUE(win->uIShiny->isPlaying());

    win->Hide();
    EXPECT_FALSE(win->particle->isEmitting());
    EXPECT_FALSE(win->uIShiny->isPlaying());
    win->Show();  // opening again replays the effects only
    EXPECT_TRUE(win->uIShiny->isPlaying());
    EXPECT_EQ(goldCounter->GetResource(), STARTING_GOLD + 20);
    EXPECT_EQ(dir.Read("LevelStatus.quill"), R"({"currentLevel":2})");
    EXPECT_EQ(levelClearMission.GetCurrentProgress(), 1);

    win->continueButton->onClick.Raise();
    h.Step(2);
    EXPECT_EQ(h.engine().activeScene().name(), "Menu");
}

TEST_F(EndOfLevelPopups, DoublingGrantsTheNextLevelsCurrenciesOnce) {
    const struct {
        int storedLevel;
        std::vector<std::string> listed;
        int gold;
        int gems;
    } cases[] = {
        // After level 2: level 3's currency entries, listed under the ones shown; not its cards.
        {1, {"Gold 20", "Knight cards 1", "Gems 3", "Gold bag 30", "Gem pouch 4"}, 20 + 30, 3 + 4},
        // After the last level the same list is doubled; equal items add up in their view.
        {2, {"Gold bag 60", "Knight cards 2", "Gem pouch 8"}, 30 + 30, 4 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        StoreCurrentLevel(c.storedLevel);
        Build();
        const int goldBefore = goldCounter->GetResource();  // balances are kept between the cases
        const int gemsBefore = gemCounter->GetResource();
        win->Show();
        const int cards = knight.GetCurrentCardAmount();
        TapDoubleReward();
        TapDoubleReward();  // the offer is taken once
        EXPECT_EQ(Listed(*win->rewardLister), c.listed);
        EXPECT_EQ(goldCounter->GetResource(), goldBefore + c.gold);
        EXPECT_EQ(gemCounter->GetResource(), gemsBefore + c.gems);
        EXPECT_EQ(knight.GetCurrentCardAmount(), cards);
        EXPECT_FALSE(win->doubleRewardButton->interactable());
        EXPECT_TRUE(win->rewardDoubled);
        knight.IncreaseCardAmount(-knight.GetCurrentCardAmount());
    }
}

TEST_F(EndOfLevelPopups, PopupsWithoutTheirWidgetsStillEndTheLevel) {
    StoreCurrentLevel(1);
    Build({.widgets = false, .extra = {}});
    EXPECT_EQ(h.CountLogs("RevivePopup | Missing widgets: gemReviveButton, adReviveButton, cancelButton"), 1u);
    EXPECT_EQ(h.CountLogs("FailPopup | Missing widgets: continueButton, rewardLister"), 1u);
    EXPECT_EQ(h.CountLogs("WinPopup | Missing widgets: continueButton, doubleRewardButton, particle, uIShiny, rewardLister"),
              1u);
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Popup Revive has no CanvasVisibilityController"));

    Fall();
    EXPECT_TRUE(revive->isShown);
    EXPECT_EQ(timer->timerBlockers, 1);
    revive->OnTapGemRevive();
    EXPECT_TRUE(castle->IsAlive());
    EXPECT_EQ(gemCounter->GetResource(), STARTING_GEMS - REVIVE_COST);

    win->Show();
    win->DoubleReward();
    EXPECT_EQ(goldCounter->GetResource(), STARTING_GOLD + 20 + 30);
    EXPECT_EQ(dir.Read("LevelStatus.quill"), R"({"currentLevel":2})");
    win->Hide();

    fail->Show();
    EXPECT_TRUE(fail->isShown);
    EXPECT_EQ(goldCounter->GetResource(), STARTING_GOLD + 20 + 30 + 6);
    EXPECT_EQ(h.CountLogs("Missing widgets"), 3u);  // reported once, at creation
}
