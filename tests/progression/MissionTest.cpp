// Missions: progress capped at the stage's target, each stage paid once, one-time missions ended
// for good, stored stages the content no longer has, the popup's rows and the menu button's badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "interface/Notification.h"
#include "interface/PopupManager.h"
#include "progression/MissionPopup.h"
#include "progression/MissionPopupOpener.h"
#include "progression/MissionSO.h"
#include "progression/MissionView.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// An item that records what it was asked to give.
struct CountingItem : ItemSO {
    // One entry per AddToInventory call, in call order, so a test that compares the whole vector
    // checks both the amounts and the number of payments.
    std::vector<int> given;
    explicit CountingItem(std::string icon) { itemIcon = std::move(icon); }
    // The returned Item carries the amount back out, which is how a test can read `.amount` from
    // RewardReceived. A refused claim shows as amount 0 there and adds nothing to `given`.
    Item AddToInventory(int amount) override {
        given.push_back(amount);
        return Item{this, amount};
    }
};

// The fixture holds the storage and the two items, and the missions are made inside the tests as
// plain values. Rewards point at `gold` and `gems`, so a mission must not be used after its
// fixture is gone.
struct MissionTest : ::testing::Test {
    // Declared first, so it is destroyed last and the scoped storage outlives the items. Reopen()
    // stands in for a restart of the game in the middle of a test.
    gk::test::ScopedDataDirectory dir;
    CountingItem gold{"coin"};
    CountingItem gems{"gem"};

    // `name` is more than a label: progress is stored under it and the stage under it plus
    // "MissionLevel", as the tests on stored values rely on. Two missions in one test therefore
    // need different names, or they would share their progress.
    MissionSO Mission(const std::string& name, bool repeating, std::vector<MissionSO::Reward> stages) {
        MissionSO m;
        m.name = name;
        m.description = name + " text";
        m.isRepeating = repeating;
        m.rewards = std::move(stages);
        return m;
    }
    // Stages (target 3, 100 gold) and (target 5, 10 gems).
    MissionSO TwoStages(bool repeating = true) {
        // Each reward reads as {{item, amount}, target}. Stages are numbered from zero, so
        // GetLevel() is 0 while the gold stage runs and 1 on the gems stage, which is the last.
        return Mission("Wins", repeating, {{{&gold, 100}, 3}, {{&gems, 10}, 5}});
    }
    // Sends `count` separate events of one, so the target is reached step by step. A single
    // AddProgress(3) takes the other path, where one call can jump past the target.
    static void AddEvents(MissionSO& m, int count) {
        for (int i = 0; i < count; ++i) m.AddProgress(1);
    }
};

// A row with every widget the view draws into.
engine::GameObject& BuildRow(engine::Transform* parent) {
    engine::GameObject& row = engine::CreateUiObject("Row", parent);
    auto child = [&](const char* name) -> engine::GameObject& { return engine::CreateUiObject(name, &row.transform()); };
    auto& view = row.AddComponent<MissionView>();
    // The two colours must differ, because the tests tell a claimable row from a waiting one by
    // comparing the background with these fields.
    view.defaultColor = glm::vec4(0.2f);
    view.claimColor = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    view.bg = &row.AddComponent<engine::Image>();
    view.description = &child("Description").AddComponent<engine::Text>();
    view.progressText = &child("Progress").AddComponent<engine::Text>();
    view.amountReward = &child("Amount").AddComponent<engine::Text>();
    view.rewardIcon = &child("Icon").AddComponent<engine::Image>();
    view.rewarBg = &child("IconBg").AddComponent<engine::Image>();
    view.slider = &child("Bar").AddComponent<engine::Slider>();
    engine::GameObject& claim = child("Claim");
    claim.AddComponent<engine::Image>().SetRaycastTarget(true);
    view.button = &claim.AddComponent<engine::Button>();
    engine::GameObject& done = child("Done");
    engine::GameObject& tick = child("Tick");
    // Both marks start hidden, so finding the tick active later proves that the view switched it
    // on.
    done.SetActive(false);
    tick.SetActive(false);
    view.complateObj = &done;
    view.tickObj = &tick;
    return row;
}

// The popup is given the address of this template, so it lives at namespace scope and stays valid
// for as long as any test's popup may build rows from it.
const engine::Template ROW_TEMPLATE{"Row", BuildRow};

// The menu's part of the missions: the popup listing `missions` and the button with its badge.
struct MissionMenu {
    // These pointers lead into the scene that Build creates and own nothing. They are good for as
    // long as the harness keeps that scene.
    MissionPopup* popup = nullptr;
    MissionPopupOpener* opener = nullptr;
    engine::Transform* badge = nullptr;

    // The popup gets pointers to the caller's missions, not copies, so progress a test adds after
    // Build reaches the same objects. The order of the vector is the order that Row(i) counts in.
    static MissionMenu Build(Harness& h, const std::vector<MissionSO*>& missions) {
        MissionMenu m;
        // The callback writes through a reference to the local `m`, so it has to run before
        // BuildScene returns. Running it later would write to a dead object and return null
        // pointers.
        h.BuildScene([&](Scene& s) {
            s.CreateObject("PopupManager").AddComponent<PopupManager>();
            engine::Transform& parent = gk::test::MakePopupParent(s);
            m.popup = &gk::test::MakePopup<MissionPopup>(parent, "MissionPopup", [&](MissionPopup& p) {
                p.missionSOs = missions;
                p.missionViewTemplate = &ROW_TEMPLATE;
                p.missonHolder = &gk::test::PanelOf(p);
            });
            engine::GameObject& button = engine::CreateUiObject(s, "MissionsButton");
            button.AddComponent<engine::Image>().SetRaycastTarget(true);
            button.AddComponent<engine::Button>();
            m.badge = &engine::CreateUiObject("Badge", &button.transform()).transform();
            // The badge object is handed to Notification as its alert, and BadgeShown() reads the
            // active flag of that same object.
            button.AddComponent<Notification>().alert = m.badge;
            m.opener = &button.AddComponent<MissionPopupOpener>();
        });
        return m;
    }
    // Uses at(), so asking for a row that was not built throws instead of reading past the end.
    // Rows exist after a few frames, so step the harness before calling this.
    MissionView& Row(size_t i) const { return *popup->missionViews.at(i).Get(); }
    bool BadgeShown() const { return badge->gameObject().activeSelf(); }
};

}  // namespace

TEST_F(MissionTest, ProgressStopsAtTheTargetAndIsKeptAcrossARestart) {
    MissionSO wins = TwoStages();
    // This call lands exactly on the target of 3 and the next one would make it 4. The cap
    // therefore has to hold at the target itself as well as for a jump across it, which the second
    // mission covers.
    wins.AddProgress(3);
    wins.AddProgress(1);
    EXPECT_EQ(wins.GetFormattedProgress(), "3/3");
    EXPECT_TRUE(wins.IsCompleted());
    MissionSO once = Mission("Once", false, {{{&gold, 1}, 2}});
    once.AddProgress(3);  // three events at once to a target of 2
    EXPECT_EQ(once.GetCurrentProgress(), 2);
    dir.Reopen();
    EXPECT_EQ(wins.GetCurrentProgress(), 3);
    EXPECT_EQ(once.GetCurrentProgress(), 2);
}

TEST_F(MissionTest, RepeatingMissionPaysEachStageOnceAndRepeatsItsLast) {
    MissionSO wins = TwoStages();
    // Four events meet a target of 3, so one is surplus. It must neither raise the first payment
    // nor count towards the second stage.
    AddEvents(wins, 4);
    EXPECT_EQ(wins.RewardReceived().amount, 100);
    EXPECT_EQ(wins.RewardReceived().amount, 0);  // a second tap: the next stage is not complete
    EXPECT_EQ(gold.given, std::vector<int>{100});
    EXPECT_EQ(wins.GetLevel(), 1);
    EXPECT_EQ(wins.GetFormattedProgress(), "0/5");  // the surplus event was not carried over
    // Level 1 is the last stage, so a claim there leaves the level alone and sets progress back to
    // 0. Two rounds of five events give 10 gems each, which shows that the stage can be earned
    // again and not just once more.
    for (int round = 0; round < 2; ++round) {
        AddEvents(wins, 5);
        EXPECT_EQ(wins.RewardReceived().amount, 10);
        EXPECT_EQ(wins.GetLevel(), 1);
        EXPECT_EQ(wins.GetFormattedProgress(), "0/5");
    }
    EXPECT_EQ(gems.given, (std::vector<int>{10, 10}));
    EXPECT_FALSE(wins.IsClaimed());
}

TEST_F(MissionTest, AClaimedOneTimeMissionIsNeverPaidAgain) {
    // A one-time mission ends with its first claimed stage even though a second one is defined.
    // That is why `gems` must still be empty at the end.
    MissionSO once = TwoStages(false);
    EXPECT_EQ(once.RewardReceived().amount, 0);  // not complete yet
    AddEvents(once, 3);
    EXPECT_TRUE(once.CanBeClaimed());
    EXPECT_EQ(once.RewardReceived().amount, 100);
    EXPECT_TRUE(once.IsClaimed());
    EXPECT_EQ(once.GetFormattedProgress(), "3/3");  // progress stays at the target
    EXPECT_EQ(once.RewardReceived().amount, 0);
    dir.Reopen();
    // New events after the restart must not reopen the mission: the claim has to be read back from
    // storage, since progress alone still says 3/3.
    AddEvents(once, 3);
    EXPECT_FALSE(once.CanBeClaimed());
    EXPECT_EQ(once.RewardReceived().amount, 0);
    EXPECT_EQ(gold.given, std::vector<int>{100});
    EXPECT_TRUE(gems.given.empty());
}

TEST_F(MissionTest, StoredValuesTheContentNoLongerHasAreReadIntoRange) {
    // With two stages the valid levels are 0 and 1. A stored 9 reads as 1 and -4 as 0, and
    // progress is then fitted to the target of that level: 40 on level 1 becomes 5, and -7 on
    // level 0 becomes 0.
    const struct {
        const char* what;
        int storedStage;
        int storedProgress;
        int level;
        const char* shown;
    } cases[] = {
        {"a stage beyond the last", 9, 2, 1, "2/5"},
        {"a negative stage", -4, 1, 0, "1/3"},
        {"progress beyond the target", 1, 40, 1, "5/5"},
        {"negative progress", 0, -7, 0, "0/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MissionSO wins = TwoStages();
        // The values are stored after the mission object exists, so the getters have to look at
        // the storage when asked. A mission that read its state at construction would fail here.
        SaveUtility::GlobalIntegers().Set("WinsMissionLevel", c.storedStage);
        SaveUtility::GlobalIntegers().Set("Wins", c.storedProgress);
        EXPECT_EQ(wins.GetLevel(), c.level);
        EXPECT_EQ(wins.GetFormattedProgress(), c.shown);
        // The reward must follow the corrected stage, not the stored number: a stored 9 pays the
        // 10 gems of level 1.
        EXPECT_EQ(wins.GetRewardAmount(), c.level == 0 ? 100 : 10);
    }
    // On the last stage past its end, a claim pays that stage and stays there.
    MissionSO wins = TwoStages();
    // The last table case left "Wins" at -7. Five events complete the target of 5 because counting
    // starts from the corrected 0. Added to the raw value they would end at -2 and the claim would
    // pay nothing.
    SaveUtility::GlobalIntegers().Set("WinsMissionLevel", 9);
    AddEvents(wins, 5);
    EXPECT_EQ(wins.RewardReceived().amount, 10);
    EXPECT_EQ(wins.GetLevel(), 1);
    // The default of -1 tells a missing entry from a stored one. The claim has to replace the 9
    // with the valid level 1.
    EXPECT_EQ(SaveUtility::GlobalIntegers().Get("WinsMissionLevel", -1), 1);
}

TEST_F(MissionTest, AMissionWithoutStagesOrWithAZeroTargetStaysDefined) {
    // With no stages the target falls back to 1, so five events read as 1/1. Being at the target
    // is not enough for a claim here, because there is no reward to give.
    MissionSO empty = Mission("Empty", true, {});
    empty.AddProgress(5);
    EXPECT_EQ(empty.GetFormattedProgress(), "1/1");
    EXPECT_FALSE(empty.CanBeClaimed());
    EXPECT_EQ(empty.RewardReceived().amount, 0);
    EXPECT_EQ(empty.GetRewardIcon(), "");
    // A target of 0 is raised to 1. The ratio is then 0/1 rather than 0/0, and the mission does
    // not count as complete before its first event.
    MissionSO zero = Mission("Zero", true, {{{&gold, 5}, 0}});
    EXPECT_EQ(zero.GetTargetProgress(), 1);
    EXPECT_FLOAT_EQ(zero.GetProgressRatio(), 0.0f);
}

TEST_F(MissionTest, AClaimedFlagLeftFromAOneTimeMissionDoesNotStopItRepeating) {
    // The claimed flag sits under the bare mission name, like the progress, but in the store for
    // booleans, so the two do not overwrite each other. A repeating mission has to ignore the
    // flag.
    SaveUtility::GlobalBools().Set("Wins", true);
    MissionSO wins = TwoStages(true);
    AddEvents(wins, 3);
    EXPECT_FALSE(wins.IsClaimed());
    EXPECT_EQ(wins.RewardReceived().amount, 100);
}

TEST_F(MissionTest, RowsShowTheirMissionAndAClaimMovesToTheNextStage) {
    Harness h;
    MissionSO wins = TwoStages();
    MissionSO once = Mission("Once", false, {{{&gems, 7}, 1}});
    const MissionMenu menu = MissionMenu::Build(h, {&wins, &once});
    // Gives the popup frames to build its rows. They are filled in while it is still closed, as
    // the checks below read them before Show().
    h.Step(3);
    ASSERT_EQ(menu.popup->missionViews.size(), 2u);
    MissionView& row = menu.Row(0);
    EXPECT_EQ(row.gameObject().name(), "MissionWins");
    EXPECT_EQ(row.description->text(), "Wins text");
    EXPECT_EQ(row.progressText->text(), "0/3");
    EXPECT_EQ(row.amountReward->text(), "100");
    EXPECT_EQ(row.rewardIcon->sprite(), "coin");
    EXPECT_FALSE(row.IsClaimable());

    // Progress made while the popup is closed shows when it opens.
    AddEvents(wins, 4);
    // A closed popup does not redraw its rows, so the old text is expected here. Show() is what
    // brings them up to date, without needing a frame.
    EXPECT_EQ(row.progressText->text(), "0/3");
    menu.popup->Show();
    EXPECT_EQ(row.progressText->text(), "3/3");
    EXPECT_FLOAT_EQ(row.slider->value(), 1.0f);
    EXPECT_TRUE(row.IsClaimable());
    EXPECT_EQ(row.bg->color(), row.claimColor);

    // Raises the click event directly, with no pointer or hit test involved. The first click moves
    // the row to 0/5, so the second finds an incomplete stage and gives nothing.
    row.button->onClick.Raise();
    row.button->onClick.Raise();  // a double tap pays once
    EXPECT_EQ(gold.given, std::vector<int>{100});
    EXPECT_EQ(row.progressText->text(), "0/5");
    EXPECT_EQ(row.amountReward->text(), "10");
    EXPECT_EQ(row.rewardIcon->sprite(), "gem");
    EXPECT_FALSE(row.IsClaimable());
    EXPECT_EQ(row.bg->color(), row.defaultColor);
}

TEST_F(MissionTest, AOneTimeMissionClaimedInAnEarlierRunIsShownDoneAndCannotBeTapped) {
    MissionSO once = Mission("Once", false, {{{&gems, 7}, 1}});
    MissionSO wins = TwoStages();
    // The claim is made and the storage reopened before any scene exists, so the row has no tap to
    // react to. It can learn that the mission is done only from the mission's stored state.
    once.AddProgress(1);
    ASSERT_EQ(once.RewardReceived().amount, 7);
    dir.Reopen();

    Harness h;
    wins.AddProgress(1);
    const MissionMenu menu = MissionMenu::Build(h, {&once, &wins});
    h.Step(3);
    menu.popup->Show();
    MissionView& done = menu.Row(0);
    EXPECT_TRUE(done.IsShownDone());
    EXPECT_TRUE(done.tickObj->activeSelf());
    EXPECT_FALSE(done.IsClaimable());
    EXPECT_EQ(done.description->text(), "Once text");
    // Calls the handler itself and so goes round whatever the button would block. The refusal has
    // to come from the claim logic, and `gems` keeps its single 7.
    done.OnTapButton();  // even a tap that reached it
    EXPECT_EQ(gems.given, std::vector<int>{7});
    // The other row still draws normally.
    EXPECT_FALSE(menu.Row(1).IsShownDone());
    EXPECT_EQ(menu.Row(1).progressText->text(), "1/3");
    // The claimed mission still stands at its target and the other is at 1/3, so neither may light
    // the badge.
    EXPECT_FALSE(menu.BadgeShown());
}

TEST_F(MissionTest, TheBadgeWigglesExactlyWhileAStageCanBeClaimed) {
    MissionSO wins = TwoStages();
    MissionSO once = Mission("Once", false, {{{&gems, 7}, 1}});
    AddEvents(wins, 3);  // complete before the menu opens
    Harness h;
    const MissionMenu menu = MissionMenu::Build(h, {&wins, &once});
    h.Step();
    EXPECT_FALSE(menu.BadgeShown());  // brought up to date two frames after the first run
    h.Step(2);
    EXPECT_TRUE(menu.BadgeShown());
    EXPECT_TRUE(menu.opener->IsBadgeShown());

    menu.popup->Show();
    // The badge must go out inside the tap: no frame is stepped between this call and the check
    // after it.
    menu.Row(0).OnTapButton();
    EXPECT_FALSE(menu.BadgeShown());

    // Progress counted in the menu brings the badge up at once.
    once.AddProgress(1);
    EXPECT_TRUE(menu.BadgeShown());
    menu.Row(1).OnTapButton();
    // The claimed one-time mission keeps its progress at the target but no longer counts.
    EXPECT_TRUE(once.IsCompleted());
    EXPECT_FALSE(menu.BadgeShown());
    // Later frames must not bring the badge back, which would happen if an update looked at
    // IsCompleted() alone, since that is still true for the claimed mission.
    h.Step(5);
    EXPECT_FALSE(menu.BadgeShown());
}

TEST_F(MissionTest, TheButtonOpensThePopup) {
    MissionSO wins = TwoStages();
    Harness h;
    const MissionMenu menu = MissionMenu::Build(h, {&wins});
    h.Step(2);
    // The opener and the button sit on the same object, so the button is found through the opener.
    // The popup must be shown within the click, without another frame.
    menu.opener->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_TRUE(menu.popup->isShown);
}
