// The daily-reward week in the real menu, claimed through fingers: one claim per local calendar
// day across a moved clock, the week's wrap, damaged or out-of-range save records, double taps, the
// badge and the popup that opens by itself once a day.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "content/database/ContentDatabase.h"
#include "content/scenes/BootstrapScene.h"
#include "content/scenes/GameScenes.h"
#include "battle/ResumeGamePopup.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/backend/headless/Harness.h"
#include "engine/backend/headless/TouchScript.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SaveUtility.h"
#include "interface/PopupHider.h"
#include "progression/DailyPopup.h"
#include "progression/DailyPopupOpener.h"
#include "progression/HeroCardItemSO.h"
#include "progression/ResourceItemSO.h"
#include "progression/ResourceManager.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

engine::DateTime Local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return engine::DateTime{year, month, day, hour, minute, second, 0, engine::DateTimeKind::Local};
}

void SetClock(const engine::DateTime& time) { engine::Clock::SetOverride(time.ToTimePoint()); }

// A summer noon, far from any daylight-saving change.
const engine::DateTime NOON = Local(2024, 6, 15, 12);

class DailyPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Load().ok);
        engine::Screen::SetSize(1080, 1920);
        RegisterGameScenes(h.engine(), db);
        SetClock(NOON);
    }
    void TearDown() override { engine::Clock::SetOverride(std::nullopt); }

    // Enters the menu (again) and lets a popup that opens by itself fade in fully.
    void EnterMenu() {
        h.engine().LoadSceneNow(MENU_SCENE);
        h.StepSeconds(1.0);
        popup = DailyPopup::Instance();
        opener = h.engine().FindObjectOfType<DailyPopupOpener>();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(opener, nullptr);
        ASSERT_EQ(popup->dailyRewards.size(), 7u);
    }
    void OpenWithButton() {
        Tap(opener->GetComponent<engine::Button>());
        h.StepSeconds(1.0);
    }
    void Tap(const engine::Component* target) {
        fingers.Tap(engine::GetRectTransform(target->gameObject())->ScreenRect().center());
    }
    // A finger on day `day` (1 to 7), as a player taps it.
    void TapDay(int day) {
        Tap(popup->dailyRewards[static_cast<size_t>(day - 1)]->button.Get());
        h.Step(2);
    }
    void CloseWithButton() {
        Tap(popup->gameObject().GetComponentInChildren<PopupHider>());
        h.StepSeconds(1.0);
    }
    static void Store(int dayIndex, const std::string& nextUnlockDate) {
        DailyRewardSaveData data;
        data.dayIndex = dayIndex;
        data.nextUnlockDate = nextUnlockDate;
        SaveUtility::SaveToDisk(DailyPopup::SAVE_NAME, data);
    }
    static DailyRewardSaveData Stored() {
        DailyRewardSaveData data;
        EXPECT_EQ(SaveUtility::Load(DailyPopup::SAVE_NAME, data), LoadStatus::Loaded);
        return data;
    }
    static int Balance(ResourceType type) { return ResourceManager::Instance()->GetResource(type)->GetResource(); }
    // The day shown as claimable (1 to 7), 0 for none.
    int ClaimableDay() const {
        for (size_t i = 0; i < popup->dailyRewards.size(); ++i)
            if (popup->dailyRewards[i]->IsClaimable()) return static_cast<int>(i) + 1;
        return 0;
    }
    int Ticks() const {
        int ticks = 0;
        for (const auto& day : popup->dailyRewards) ticks += day->check->activeSelf() ? 1 : 0;
        return ticks;
    }
    const DailyRewardSO& Reward(int day) const { return *db.dailyRewards()[static_cast<size_t>(day - 1)]; }
    // The currency a day pays, asserting that it pays one.
    ResourceType CurrencyOf(int day) const {
        const auto* item = dynamic_cast<const ResourceItemSO*>(Reward(day).item.itemSO);
        EXPECT_NE(item, nullptr) << "day " << day << " pays no currency";
        return item ? item->resourceType : ResourceType::Gold;
    }

    gk::test::ScopedDataDirectory dir;
    ContentDatabase db;  // its own: claims change the cards' state
    engine::Harness h;
    engine::TouchScript fingers{h};
    DailyPopup* popup = nullptr;
    DailyPopupOpener* opener = nullptr;
};

}  // namespace

TEST_F(DailyPopupTest, AFirstStartOpensWithDayOneReadyAndAClaimPaysItOnce) {
    EnterMenu();
    EXPECT_TRUE(popup->isShown);  // by itself
    EXPECT_TRUE(opener->HasBadge());
    EXPECT_EQ(ClaimableDay(), 1);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_EQ(popup->statusText->text(), "Tap the glowing day to claim it!");
    const ResourceType currency = CurrencyOf(1);
    const int before = Balance(currency);

    // A double tap claims once: the lock covers the day from the first tap on.
    TapDay(1);
    TapDay(1);
    EXPECT_EQ(Balance(currency), before + Reward(1).GetItemAmount());
    EXPECT_EQ(h.CountLogs("GameEvents | DailyClaimed 0"), 1u);
    EXPECT_EQ(ClaimableDay(), 0);
    EXPECT_EQ(Ticks(), 1);
    EXPECT_TRUE(popup->dailyRewards[0]->check->activeSelf());
    EXPECT_FALSE(opener->HasBadge());
    EXPECT_EQ(popup->statusText->text(), "Day 2 comes after midnight.");
    // The next day unlocks at the next local midnight, not 24 hours later.
    EXPECT_EQ(Stored().dayIndex, 1);
    EXPECT_EQ(Stored().nextUnlockDate, engine::Clock::FormatDate(Local(2024, 6, 16, 0)));

    // The record and the balance survive a restart of the menu.
    EnterMenu();
    EXPECT_FALSE(popup->isShown);
    EXPECT_EQ(Balance(currency), before + Reward(1).GetItemAmount());
    EXPECT_EQ(popup->saveData.dayIndex, 1);
    EXPECT_EQ(gk::test::ErrorLogs(h), "");
}

TEST_F(DailyPopupTest, TheClaimHandlerItselfRefusesADayThatIsNotReadyOrNotNext) {
    EnterMenu();
    DailyRewardController& first = *popup->dailyRewards[0];
    DailyRewardController& second = *popup->dailyRewards[1];
    const int gold = Balance(CurrencyOf(1));
    // Clicks that bypass the lock (two in one frame, or on another day) change nothing.
    EXPECT_FALSE(popup->ClaimReward(second));
    first.button->onClick.Raise();
    first.button->onClick.Raise();
    EXPECT_EQ(Balance(CurrencyOf(1)), gold + Reward(1).GetItemAmount());
    EXPECT_EQ(popup->saveData.dayIndex, 1);
    EXPECT_FALSE(popup->ClaimReward(second));  // day 2 is next, but not before midnight
    EXPECT_EQ(popup->saveData.dayIndex, 1);
}

TEST_F(DailyPopupTest, OneClaimPerLocalCalendarDayAcrossAMovedClock) {
    const struct {
        const char* what;
        engine::DateTime now;  // the clock when the menu is entered after claiming day 1 at NOON
        int claimable;         // the day shown as claimable, 0 for none
    } cases[] = {
        {"later the same day", Local(2024, 6, 15, 23, 59, 59), 0},
        {"just after midnight", Local(2024, 6, 16, 0, 0, 0), 2},
        {"the next evening", Local(2024, 6, 16, 20), 2},
        {"three calendar days missed", Local(2024, 6, 19, 9), 2},
        {"the clock set back a day", Local(2024, 6, 14, 12), 0},
        {"the clock set back a year", Local(2023, 6, 16, 12), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveUtility::EraseAllData();
        SetClock(NOON);
        EnterMenu();
        TapDay(1);
        ASSERT_EQ(Stored().dayIndex, 1);

        SetClock(c.now);
        EnterMenu();
        EXPECT_EQ(ClaimableDay(), c.claimable);
        EXPECT_EQ(popup->isShown, c.claimable != 0);
        EXPECT_EQ(opener->HasBadge(), c.claimable != 0);
        EXPECT_EQ(Ticks(), 1);
        if (c.claimable == 0) {
            OpenWithButton();
            TapDay(2);
            EXPECT_EQ(Stored().dayIndex, 1) << "claimed before the next day";
            continue;
        }
        // Only one reward that day, whatever is tapped afterwards.
        TapDay(2);
        TapDay(3);
        EXPECT_EQ(Stored().dayIndex, 2);
        EXPECT_EQ(Stored().nextUnlockDate, engine::Clock::FormatDate(engine::Clock::TomorrowMidnight(c.now)));
        EXPECT_EQ(Ticks(), 2);
    }
}

TEST_F(DailyPopupTest, AClaimAMinuteBeforeMidnightUnlocksTheNextDayAMinuteLater) {
    SetClock(Local(2024, 6, 15, 23, 59));
    EnterMenu();
    TapDay(1);
    ASSERT_EQ(Stored().dayIndex, 1);
    SetClock(Local(2024, 6, 15, 23, 59, 59));
    EnterMenu();
    EXPECT_EQ(ClaimableDay(), 0);
    SetClock(Local(2024, 6, 16, 0, 0, 1));
    EnterMenu();
    EXPECT_EQ(ClaimableDay(), 2);
}

TEST_F(DailyPopupTest, AfterTheSeventhDayTheWeekStartsAgain) {
    Store(6, engine::Clock::FormatDate(Local(2024, 6, 15, 0)));
    EnterMenu();
    EXPECT_EQ(ClaimableDay(), 7);
    EXPECT_EQ(Ticks(), 6);
    const auto* card = dynamic_cast<const HeroCardItemSO*>(Reward(7).item.itemSO);
    ASSERT_NE(card, nullptr) << "the week ends on a hero card";
    const int fragments = card->heroCardSO->GetCurrentCardAmount();
    TapDay(7);
    EXPECT_EQ(card->heroCardSO->GetCurrentCardAmount(), fragments + Reward(7).GetItemAmount());
    EXPECT_EQ(Stored().dayIndex, 0);
    EXPECT_EQ(Ticks(), 0);  // a new week: no tick until the next claim
    EXPECT_EQ(ClaimableDay(), 0);

    SetClock(Local(2024, 6, 16, 8));
    EnterMenu();
    EXPECT_EQ(ClaimableDay(), 1);
}

TEST_F(DailyPopupTest, ADamagedRecordNeverStopsTheRewards) {
    const struct {
        const char* what;
        int dayIndex;
        std::string nextUnlockDate;
        int claimable;
        const char* warning;
    } cases[] = {
        {"a date in another format", 3, "15/06/2024 12:00:00", 4, "is not a date; the reward is ready now"},
        {"an empty date", 2, "", 3, "is not a date; the reward is ready now"},
        {"an impossible date", 1, "2024-02-30T10:00:00", 2, "is not a date; the reward is ready now"},
        {"a day before the week", -1, "2024-06-15T00:00:00", 1, "Stored day -1 is outside the week"},
        {"a day after the week", 7, "2024-06-15T00:00:00", 1, "Stored day 7 is outside the week"},
        {"a day far after the week", 99, "2024-06-20T00:00:00", 0, "Stored day 99 is outside the week"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveUtility::EraseAllData();
        h.ClearLogs();
        Store(c.dayIndex, c.nextUnlockDate);
        EnterMenu();
        EXPECT_TRUE(h.HasLog(engine::LogType::Warning, c.warning));
        EXPECT_EQ(ClaimableDay(), c.claimable);
        // The mended record is stored at once, so the warning comes only once.
        const DailyRewardSaveData mended = Stored();
        EXPECT_GE(mended.dayIndex, 0);
        EXPECT_LT(mended.dayIndex, 7);
        EXPECT_TRUE(engine::Clock::ParseDate(mended.nextUnlockDate).has_value());
        h.ClearLogs();
        EnterMenu();
        EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "DailyPopup"));
        if (c.claimable == 0) continue;
        OpenWithButton();  // it opened by itself on the first entry only
        TapDay(c.claimable);
        EXPECT_EQ(Stored().dayIndex, c.claimable % 7);
    }
}

TEST_F(DailyPopupTest, AnUnreadableRecordStartsTheWeekAfresh) {
    dir.Write(std::string(DailyPopup::SAVE_NAME) + SaveUtility::SAVE_FILE_EXTENSION, "{\"dayIndex\": \"three\"}");
    EnterMenu();
    EXPECT_EQ(ClaimableDay(), 1);
    EXPECT_EQ(Stored().dayIndex, 0);
}

TEST_F(DailyPopupTest, ThePopupOpensByItselfUntilClosedThatDay) {
    EnterMenu();
    ASSERT_TRUE(popup->isShown);
    // Left without an answer (the menu went on to another scene at once): it greets again.
    EnterMenu();
    ASSERT_TRUE(popup->isShown);
    CloseWithButton();
    EXPECT_FALSE(popup->isShown);

    // Closed without claiming: the badge keeps calling, the popup does not open again today.
    EnterMenu();
    EXPECT_FALSE(popup->isShown);
    EXPECT_TRUE(opener->HasBadge());
    OpenWithButton();
    EXPECT_TRUE(popup->isShown);
    EXPECT_EQ(ClaimableDay(), 1);

    // The next day, still unclaimed, it opens again, on day 1.
    SetClock(Local(2024, 6, 16, 9));
    EnterMenu();
    EXPECT_TRUE(popup->isShown);
    EXPECT_EQ(ClaimableDay(), 1);
    TapDay(1);

    // Claimed: nothing opens and no badge shows until the next day.
    EnterMenu();
    EXPECT_FALSE(popup->isShown);
    EXPECT_FALSE(opener->HasBadge());
}

TEST_F(DailyPopupTest, ItWaitsForAPopupTheMenuOpenedFirst) {
    EnterMenu();
    CloseWithButton();
    SetClock(Local(2024, 6, 16, 9));
    h.engine().LoadSceneNow(MENU_SCENE);
    ResumeGamePopup* resume = ResumeGamePopup::Instance();
    ASSERT_NE(resume, nullptr);
    h.Step(1);
    resume->Show();  // as an interrupted battle does
    h.StepSeconds(1.0);
    popup = DailyPopup::Instance();
    EXPECT_FALSE(popup->isShown);
    resume->Hide();
    h.StepSeconds(1.0);
    EXPECT_TRUE(popup->isShown);
}

TEST_F(DailyPopupTest, ReopeningKeepsOnePulseOnTheClaimableDay) {
    EnterMenu();
    engine::Image* focus = popup->dailyRewards[0]->focus.Get();
    for (int i = 0; i < 4; ++i) {
        popup->Hide();
        popup->Show();
    }
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(focus), 1);
    h.StepSeconds(0.2);
    EXPECT_LT(focus->color().a, 1.0f);
    EXPECT_GE(focus->color().a, DailyRewardController::PULSE_ALPHA);
    TapDay(1);
    EXPECT_EQ(engine::Engine::Current().tweens().ActiveCount(focus), 0);
}
