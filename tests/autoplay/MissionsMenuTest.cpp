// Missions in the real game: the battle and the menu count into the content's missions, the win
// popup shows the level's mission, and the menu's button, badge and popup pay a stage by finger,
// once, with the balance and the stage kept across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "battle/TimerManager.h"
#include "battle/WinPopup.h"
#include "content/scenes/GameScenes.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveUtility.h"
#include "progression/CardCollectionManager.h"
#include "progression/MissionPopup.h"
#include "progression/MissionPopupOpener.h"
#include "progression/MissionSO.h"
#include "progression/MissionView.h"
#include "tests/autoplay/GameFixture.h"

using namespace game;
using gk::test::GameFixture;
using gk::test::GameInstance;

namespace {

constexpr int SETTLE_FRAMES = 30;  // pop-ins and the badge's first update

// The point for a finger to tap, in screen coordinates. It is worked out from the layout at the
// moment of the call, so ask for it once the widget has settled, not while it is still moving.
glm::vec2 CentreOf(const engine::Component& widget) {
    return engine::GetRectTransform(widget.gameObject())->ScreenRect().center();
}

// Finds the row by the identity of the mission object, not by its name or position. The result is
// null when there is no popup or no row shows the mission, and a row belongs to the current menu,
// so look it up again after the scene is reloaded.
MissionView* RowOf(const MissionSO* mission) {
    MissionPopup* popup = MissionPopup::Instance();
    if (!popup) return nullptr;
    for (const engine::Ref<MissionView>& row : popup->missionViews)
        if (row && row->displayedMission == mission) return row.Get();
    return nullptr;
}

void EnterMenu(GameInstance& game) {
    game.h.engine().LoadSceneNow(MENU_SCENE);
    game.h.Step(SETTLE_FRAMES);
}

}  // namespace

TEST_F(GameFixture, EveryMissionHolderOfTheScenesCountsIntoItsContentMission) {
    GameInstance game(db);
    EnterMenu(game);
    ASSERT_NE(CardCollectionManager::Instance(), nullptr);
    EXPECT_EQ(CardCollectionManager::Instance()->mission, db.MissionFor(MissionEvent::HeroUnlocked));
    MissionPopup* popup = MissionPopup::Instance();
    ASSERT_NE(popup, nullptr);
    // The sizes must agree before the loop indexes both lists; the loop then also requires the
    // rows to be in the content's order.
    ASSERT_EQ(popup->missionViews.size(), db.missions().size());
    for (size_t i = 0; i < db.missions().size(); ++i)
        EXPECT_EQ(popup->missionViews[i]->displayedMission, db.missions()[i].get());

    game.EnterBattle();
    ASSERT_NE(TimerManager::Instance(), nullptr);
    EXPECT_EQ(TimerManager::Instance()->playTimeMissionSO, db.MissionFor(MissionEvent::MinutePlayed));
    ASSERT_NE(WinPopup::Instance(), nullptr);
    EXPECT_EQ(WinPopup::Instance()->levelClearMissionSO, db.MissionFor(MissionEvent::LevelWon));
    ASSERT_NE(CardCollectionManager::Instance(), nullptr);
    EXPECT_EQ(CardCollectionManager::Instance()->mission, db.MissionFor(MissionEvent::HeroUnlocked));
    EXPECT_EQ(game.ErrorLogs(), "");
}

TEST_F(GameFixture, AWonLevelAdvancesItsMissionAndTheMenuPaysTheStageOnceByFinger) {
    MissionSO* wins = db.MissionFor(MissionEvent::LevelWon);
    MissionSO* minutes = db.MissionFor(MissionEvent::MinutePlayed);
    MissionSO* unlocks = db.MissionFor(MissionEvent::HeroUnlocked);
    ASSERT_TRUE(wins && minutes && unlocks);
    // The texts expected below rest on this: one win has to complete the first stage, giving
    // "1/1".
    ASSERT_EQ(wins->rewards.at(0).targetProgress, 1);
    const Item firstReward = wins->rewards[0].item;
    auto* gold = dynamic_cast<const ResourceItemSO*>(firstReward.itemSO);
    ASSERT_TRUE(gold && gold->resourceType == ResourceType::Gold) << "the test pays the first win in gold";

    GameInstance game(db);
    std::string winPopupShowed;
    autoplay::BotOptions bot;
    bot.acceptDoubling = false;
    bot.playMeta = false;  // the stages are claimed below by finger
    // The win popup belongs to the battle, and Play returns with the menu up, so its text is
    // copied while it is shown. A later call overwrites an earlier one, leaving the last text the
    // player saw.
    const autoplay::RunResult run = game.Play(bot, 1, [&] {
        if (WinPopup* popup = WinPopup::Instance(); popup && popup->isShown)
            winPopupShowed = popup->missionDescription->text() + " " + popup->missionProgressText->text();
    });
    ASSERT_TRUE(run.completed) << run.error << "\n" << game.ErrorLogs();
    ASSERT_EQ(run.report.levels.at(0).result, "won");
    EXPECT_EQ(winPopupShowed, wins->GetDescription() + " 1/1");
    EXPECT_EQ(wins->GetFormattedProgress(), "1/1");
    // The level's card unlocked a hero; each minute of the battle counted.
    EXPECT_EQ(unlocks->GetCurrentProgress(), 1);
    // Progress stops at the stage's target, so the played time is capped the same way. With a
    // target of 5, 150 game seconds give 2.5 minutes, and a progress of 2 or 3 passes while 1 does
    // not; with a target of 1 the expected value is 1.
    const double playedMinutes = std::min(run.report.levels[0].gameSeconds / 60.0,
                                          static_cast<double>(minutes->GetTargetProgress()));
    EXPECT_NEAR(minutes->GetCurrentProgress(), playedMinutes, 1.0);

    ASSERT_EQ(game.h.engine().activeScene().buildIndex(), MENU_SCENE);
    game.h.Step(SETTLE_FRAMES);
    MissionPopupOpener* opener = game.h.engine().FindObjectOfType<MissionPopupOpener>();
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->gameObject().name(), "MissionsButton");
    EXPECT_TRUE(opener->IsBadgeShown());

    engine::TouchScript fingers(game.h);
    fingers.Tap(CentreOf(*opener));
    game.h.Step(SETTLE_FRAMES);
    ASSERT_TRUE(MissionPopup::Instance()->isShown);
    MissionView* row = RowOf(wins);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->gameObject().name(), "Mission" + wins->GetSaveName());
    EXPECT_EQ(row->progressText->text(), "1/1");
    ASSERT_TRUE(row->IsClaimable());
    const int goldBefore = GameInstance::Balance(ResourceType::Gold);
    fingers.Tap(CentreOf(*row->button));
    fingers.Tap(CentreOf(*row->button));  // the second tap finds nothing to claim
    game.h.Step(SETTLE_FRAMES);
    // Exactly one payment after two taps: from 100 gold with a reward of 50, the balance must be
    // 150, not 200.
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), goldBefore + firstReward.amount);
    // Claiming moves the mission to its next stage, where counting starts again from zero against
    // that stage's own target.
    EXPECT_EQ(row->progressText->text(), fmt::format("0/{}", wins->rewards.at(1).targetProgress));
    EXPECT_FALSE(row->IsClaimable());
    EXPECT_TRUE(opener->IsBadgeShown());  // the unlock stage still waits

    MissionView* unlockRow = RowOf(unlocks);
    ASSERT_TRUE(unlockRow && unlockRow->IsClaimable());
    fingers.Tap(CentreOf(*unlockRow->button));
    game.h.Step(SETTLE_FRAMES);
    EXPECT_FALSE(unlockRow->IsClaimable());
    // The win and unlock stages are now paid, which leaves the play-time mission to decide the
    // badge. Whether it is complete depends on how long the battle took, so the expected value is
    // read from the mission.
    EXPECT_EQ(opener->IsBadgeShown(), minutes->CanBeClaimed());
    // Taken after the unlock claim, so that any gold it paid is included in the balance expected
    // after the restart.
    const int goldAfter = GameInstance::Balance(ResourceType::Gold);

    // After a restart: the balance and the stages are as they were left, nothing is paid again.
    game.dir.Reopen();
    // Loading the menu again replaces its objects, so the rows are fetched anew through RowOf
    // below and the earlier row and opener pointers are not used again.
    EnterMenu(game);
    EXPECT_EQ(GameInstance::Balance(ResourceType::Gold), goldAfter);
    // The level counts the stages already claimed and so indexes the current one: 1 means
    // rewards[1], whose target and amount the row must show.
    EXPECT_EQ(wins->GetLevel(), 1);
    EXPECT_EQ(RowOf(wins)->progressText->text(), fmt::format("0/{}", wins->rewards[1].targetProgress));
    EXPECT_EQ(RowOf(wins)->amountReward->text(), std::to_string(wins->rewards[1].item.amount));
    EXPECT_FALSE(RowOf(wins)->IsClaimable());
    EXPECT_EQ(game.ErrorLogs(), "");
}
