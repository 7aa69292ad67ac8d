// Locked cells: opening the unlock popup with a touch, paying or watching an advertisement, the
// pause it holds, and the level run's record of unlocked cells shared by the scene's grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/heroes/HeroBoard.h"

using namespace game;
using heroes_test::HeroBoard;

namespace {

constexpr const char* RECORD_FILE = "_resumeData_UnlockedGridCells.quill";

class GridCellUnlockPopupTest : public HeroBoard {
protected:
    GridCellLock* LockOf(const GridController& grid, int column, int row) { return Cell(grid, column, row)->lockIcon.Get(); }
    void TapLock(const GridController& grid, int column, int row) {
        fingers.Tap(ScreenOf(grid.CellPosition(column, row) + glm::vec3(0, 0.1f, 0)));
    }
    void TapGemButton() { unlockPopup->gemButton->onClick.Raise(); }
    void TapAdButton() { unlockPopup->adButton->onClick.Raise(); }
    // Advertisements answer when the test says so.
    void HoldAdvertisements() {
        unlockPopup->showRewardedAd = [this](GridCellUnlockPopup::AdResultCallback done) { pendingAds.push_back(std::move(done)); };
    }
    std::vector<GridCellUnlockPopup::AdResultCallback> pendingAds;
};

}  // namespace

TEST_F(GridCellUnlockPopupTest, ATouchOnALockOpensThePopupAndStopsTheBattle) {
    battleSetup.locks = {{1, 50}};
    Build();
    fingers.Press(0, ScreenOf({0, 0.1f, 0})).Step();
    EXPECT_TRUE(unlockPopup->isShown);
    EXPECT_EQ(unlockPopup->targetLock.Get(), LockOf(*battle, 0, 0));
    EXPECT_EQ(drag->DraggedHero(), nullptr);
    EXPECT_EQ(unlockPopup->costText->text(), "50");
    EXPECT_EQ(unlockPopup->gemDisplayText->text(), "100");
    fingers.Release(0, ScreenOf({0, 0.1f, 0})).Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Cell(*battle, 0, 0)->isLocked);
}

TEST_F(GridCellUnlockPopupTest, ThePayButtonFollowsPriceAndBalance) {
    struct Case {
        int cost;
        int balance;
        bool payShown;
        bool payInteractable;
    };
    const Case cases[] = {
        {0, 100, false, true},  // a free lock offers only the advertisement
        {50, 100, true, true},
        {100, 100, true, true},
        {150, 100, true, false},
    };
    battleSetup.locks = {{1, 0}};
    Build();
    GridCellLock* lock = LockOf(*battle, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cost << " for a balance of " << c.balance);
        lock->SetUnlockCost(c.cost);
        gems->SetResource(c.balance);
        unlockPopup->Show(lock);
        EXPECT_EQ(unlockPopup->gemButton->gameObject().ParentObject()->activeSelf(), c.payShown);
        EXPECT_EQ(unlockPopup->gemButton->interactable(), c.payInteractable);
        EXPECT_EQ(unlockPopup->costText->text(), std::to_string(c.cost));
        EXPECT_EQ(unlockPopup->gemDisplayText->text(), std::to_string(c.balance));
        unlockPopup->Hide();
    }
}

TEST_F(GridCellUnlockPopupTest, PayingUnlocksOnceAndTheResumedRunStartsUnlocked) {
    battleSetup.locks = {{1, 50}, {2, 30}};
    Build();
    TapLock(*battle, 0, 0);
    ASSERT_TRUE(unlockPopup->isShown);
    TapGemButton();
    TapGemButton();  // a second tap during the fade-out charges nothing
    EXPECT_EQ(gems->GetResource(), 50);
    EXPECT_FALSE(Cell(*battle, 0, 0)->isLocked);
    EXPECT_FALSE(LockOf(*battle, 0, 0)->gameObject().activeSelf());
    EXPECT_FALSE(unlockPopup->isShown);
    EXPECT_EQ(unlockLog, std::vector<std::string>{"Purchased"});
    EXPECT_EQ(dir.Read(RECORD_FILE), R"({"unlockedCellPoses":[{"x":0,"y":0,"z":0}]})");
    fingers.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The battle is resumed: the cell starts unlocked, the other lock is still there.
    Build();
    EXPECT_FALSE(Cell(*battle, 0, 0)->isLocked);
    EXPECT_TRUE(Cell(*battle, 1, 0)->isLocked);
    EXPECT_EQ(battle->GetAvailableCellCount(), 11);
}

TEST_F(GridCellUnlockPopupTest, TheGridsOfASceneShareOneRecord) {
    battleSetup.locks = {{1, 10}};
    backpackSetup.locks = {{2, 10}};
    Build();
    unlockPopup->Show(LockOf(*battle, 0, 0));
    TapGemButton();
    unlockPopup->Show(LockOf(*backpackGrid, 1, 0));
    TapGemButton();
    // The backpack re-read the record before adding its cell, so the battle grid's unlock is kept.
    EXPECT_EQ(dir.Read(RECORD_FILE), R"({"unlockedCellPoses":[{"x":0,"y":0,"z":0},{"x":1,"y":-5,"z":0}]})");

    Build();
    EXPECT_FALSE(Cell(*battle, 0, 0)->isLocked);
    EXPECT_FALSE(Cell(*backpackGrid, 1, 0)->isLocked);
}

TEST_F(GridCellUnlockPopupTest, AdvertisementResults) {
    battleSetup.locks = {{1, 500}, {2, 500}};
    Build();
    HoldAdvertisements();
    GridCellLock* first = LockOf(*battle, 0, 0);
    GridCellLock* second = LockOf(*battle, 1, 0);

    // A failed advertisement leaves the popup open and the cell locked.
    unlockPopup->Show(first);
    TapAdButton();
    ASSERT_EQ(pendingAds.size(), 1u);
    pendingAds[0](false);
    EXPECT_TRUE(unlockPopup->isShown);
    EXPECT_TRUE(first->IsCellLocked());
    EXPECT_TRUE(toast->isShown);
    EXPECT_EQ(toast->messageLabel->text(), GridCellUnlockPopup::AD_FAILED_MESSAGE);

    // A late success unlocks the lock it was requested for, not the one shown by then.
    TapAdButton();
    unlockPopup->Hide();
    unlockPopup->Show(second);
    pendingAds[1](true);
    EXPECT_FALSE(first->IsCellLocked());
    EXPECT_TRUE(second->IsCellLocked());
    EXPECT_TRUE(unlockPopup->isShown);
    EXPECT_EQ(unlockLog, std::vector<std::string>{"Rewarded"});

    TapAdButton();
    pendingAds[2](true);
    EXPECT_FALSE(second->IsCellLocked());
    EXPECT_FALSE(unlockPopup->isShown);
    EXPECT_EQ(gems->GetResource(), 100);
    EXPECT_EQ(dir.Read(RECORD_FILE), R"({"unlockedCellPoses":[{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0}]})");

    // Without an advertisement wired, the request fails as a failed advertisement does.
    battleSetup.locks = {{1, 500}};
    dir.Write(RECORD_FILE, R"({"unlockedCellPoses":[]})");
    Build();
    unlockPopup->Show(LockOf(*battle, 0, 0));
    TapAdButton();
    EXPECT_TRUE(Cell(*battle, 0, 0)->isLocked);
    EXPECT_TRUE(toast->isShown);
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, "no rewarded advertisement"));
}

TEST_F(GridCellUnlockPopupTest, ThePopupReleasesOnlyThePauseItHolds) {
    battleSetup.locks = {{1, 50}};
    Build();
    unlockPopup->Show(LockOf(*battle, 0, 0));
    unlockPopup->Show();  // already shown: no second request
    EXPECT_EQ(timer->timerBlockers, 1);
    timer->Pause();  // someone else's pause
    unlockPopup->Hide();
    unlockPopup->Hide();
    EXPECT_EQ(timer->timerBlockers, 1);
    fingers.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    timer->Resume();
    fingers.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}
