// Hero cards: stored progress (unlock, level, fragments) and its keys, levelling with fragments,
// receiving cards through the collection manager, and the card level in hero damage.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Text.h"
#include "foundation/SaveUtility.h"
#include "heroes/HeroStatSO.h"
#include "interface/PopupManager.h"
#include "interface/ToastMessagePopup.h"
#include "progression/CardCollectionManager.h"
#include "progression/CardDisplayPopup.h"
#include "progression/HeroCardItemSO.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroPanelManager.h"
#include "progression/MissionSO.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/interface/PopupTestSupport.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {

// These tests drive a hero card's progress through its own calls and through the collection
// manager, then read the result back from the card, the save tables, the mission and the popups. A
// card holds no progress itself: the save tables keep it under keys built from the hero's name, so
// records with equal names share it, and a test that needs an odd level writes it straight into
// the table. Tests that need scene objects build a small scene first and run a frame before
// handing over cards. The helper here makes a card with two fragment requirements unless a test
// passes its own list.
HeroCardSO MakeCard(const std::string& name, std::vector<int> totalCardAmount = {10, 20}) {
    HeroCardSO card;
    card.heroName = name;
    card.heroIcon = name + "_icon";
    card.totalCardAmount = std::move(totalCardAmount);
    return card;
}

// Writes the level under the key that GetLevel reads, without going through LevelUp. This lets a
// test start at a level no play would reach, such as 0 or INT_MIN, and uses no fragments.
void StoreLevel(const HeroCardSO& card, int level) { SaveUtility::GlobalIntegers().Set(card.heroName + "_level_", level); }

// The test framework makes a new fixture for each test, so the data directory is set up again each
// time and levels stored for "Knight" in one test do not reach the next.
struct HeroCardTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
};

// A menu-like scene: the collection manager with its unlock mission, and optionally the hero
// panel, the card display and a toast.
struct CollectionScene {
    CardCollectionManager* manager = nullptr;
    // These three stay null when the scene is built without the panel, so a test may use them only
    // after passing withPanel as true.
    ToastMessagePopup* toast = nullptr;
    engine::Text* toastLabel = nullptr;
    CardDisplayPopup* display = nullptr;

    // The mission is held by address and stays the caller's, so it has to live as long as the
    // manager may count on it. The returned struct is a plain set of pointers into the scene and
    // owns nothing.
    static CollectionScene Build(Harness& h, MissionSO* mission, bool withPanel) {
        CollectionScene c;
        h.BuildScene([&](Scene& s) {
            auto& cards = s.CreateObject("Cards");
            c.manager = &cards.AddComponent<CardCollectionManager>();
            c.manager->mission = mission;
            // Stopping here leaves a scene where cards can be received but there is no panel,
            // toast or card display to tell about it.
            if (!withPanel) return;
            s.CreateObject("Panel").AddComponent<HeroPanelManager>();
            s.CreateObject("PopupManager").AddComponent<PopupManager>();
            engine::Transform& popups = gk::test::MakePopupParent(s);
            c.toast = &gk::test::MakePopup<ToastMessagePopup>(popups, "Toast", [&](ToastMessagePopup& t) {
                c.toastLabel = &engine::CreateUiObject("Label", &t.transform()).AddComponent<engine::Text>();
                t.messageLabel = c.toastLabel;
            });
            c.display = &gk::test::MakePopup<CardDisplayPopup>(popups, "CardDisplay");
        });
        // One frame runs before the scene is handed over, so the components have had their
        // start-up before a test calls them.
        h.Step();
        return c;
    }
};

}  // namespace

// Nothing is stored yet, so the getters fall back: level 1, no fragments, and the record's own
// unlockState as the unlock answer. That is why only the second card reads as unlocked.
TEST_F(HeroCardTest, FreshCardReadsItsDefaults) {
    HeroCardSO locked = MakeCard("Knight");
    HeroCardSO given = MakeCard("Mage");
    given.unlockState = true;
    EXPECT_EQ(locked.GetLevel(), 1);
    EXPECT_EQ(locked.GetCurrentCardAmount(), 0);
    EXPECT_FALSE(locked.GetUnlockState());
    EXPECT_TRUE(given.GetUnlockState());
    EXPECT_FALSE(locked.CanBeUpgraded());
    EXPECT_EQ(locked.GetCardDetail(), "0/10");
}

// With 12 fragments at level 1 the price is 10, which leaves 2. At level 2 the price is 20, so the
// card can't go up again.
TEST_F(HeroCardTest, LevelUpUsesTheCurrentLevelsFragmentsAndKeepsTheSurplus) {
    HeroCardSO card = MakeCard("Knight", {10, 20});
    card.IncreaseCardAmount(12);
    ASSERT_TRUE(card.CanBeUpgraded());
    card.LevelUp();
    EXPECT_EQ(card.GetLevel(), 2);
    EXPECT_EQ(card.GetCurrentCardAmount(), 2);
    EXPECT_EQ(card.GetCardDetail(), "2/20");
    EXPECT_FALSE(card.CanBeUpgraded());

    // Beyond the list every level costs the last entry again.
    StoreLevel(card, 5);
    // The 2 left over plus 18 make 20. Level 5 would point past the two entries, so the last one,
    // 20, is charged and nothing remains.
    card.IncreaseCardAmount(18);
    EXPECT_EQ(card.GetCardDetail(), "20/20");
    ASSERT_TRUE(card.CanBeUpgraded());
    card.LevelUp();
    EXPECT_EQ(card.GetLevel(), 6);
    EXPECT_EQ(card.GetCurrentCardAmount(), 0);
}

// The index is the level minus one, held between 0 and the last entry: level 3 gives index 2, and
// level 9 gives 2 as well. For INT_MIN the subtraction must not wrap round to a huge positive
// number, which would select the last entry instead of the first.
TEST_F(HeroCardTest, RequirementIndexStaysInsideTheList) {
    const struct {
        std::vector<int> totalCardAmount;
        int storedLevel;
        int index;
        int fragments;
        bool upgradable;
    } cases[] = {
        {{10, 20, 30}, 1, 0, 10, true},
        {{10, 20, 30}, 3, 2, 29, false},
        {{10, 20, 30}, 9, 2, 30, true},
        {{10, 20, 30}, 0, 0, 10, true},         // a damaged save below level 1 reads the first entry
        {{10, 20, 30}, INT_MIN, 0, 9, false},
        {{}, 1, 0, 1000, false},                // no requirements: never upgradable
        {{}, 4, 0, 0, false},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << e.storedLevel << ", " << e.totalCardAmount.size() << " entries");
        // All rounds use the same hero name, so without this the fragments of one round would add
        // to those of the next.
        SaveUtility::GlobalIntegers().ClearAndSave();
        HeroCardSO card = MakeCard("Knight", e.totalCardAmount);
        StoreLevel(card, e.storedLevel);
        card.IncreaseCardAmount(e.fragments);
        EXPECT_EQ(card.GetTotalCardIndex(), e.index);
        EXPECT_EQ(card.CanBeUpgraded(), e.upgradable);
    }
}

// The gold price of a level-up follows the level like the fragments, with its own list: the last
// entry serves every higher level, and a list shorter than the fragments' stops at its last entry.
TEST_F(HeroCardTest, UpgradeGoldCostFollowsTheLevel) {
    // The fragment list has three entries throughout while the gold list varies. With a gold list
    // of {100} at level 3, the fragment index of 2 would read past the end, so the cost needs its
    // own limit. An empty list costs 0.
    struct Entry {
        std::vector<int> upgradeGoldCost;
        int storedLevel;
        int cost;
    };
    const Entry entries[] = {
        {{100, 250}, 1, 100}, {{100, 250}, 2, 250}, {{100, 250}, 7, 250}, {{100}, 3, 100}, {{}, 2, 0}, {{100, 250}, -4, 100},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.storedLevel);
        HeroCardSO card = MakeCard("Knight", {10, 20, 30});
        card.upgradeGoldCost = e.upgradeGoldCost;
        // No clearing is needed between rounds here: the level is overwritten each time, and the
        // fragment count plays no part in the gold cost.
        StoreLevel(card, e.storedLevel);
        EXPECT_EQ(card.GetUpgradeGoldCost(), e.cost);
    }
}

TEST_F(HeroCardTest, FragmentSumsSaturate) {
    HeroCardSO card = MakeCard("Knight");
    card.IncreaseCardAmount(INT_MAX);
    card.IncreaseCardAmount(5);
    EXPECT_EQ(card.GetCurrentCardAmount(), INT_MAX);
    // INT_MAX plus INT_MIN is -1, which still fits. The second addition would fall below the range
    // and stops at INT_MIN.
    card.IncreaseCardAmount(INT_MIN);
    card.IncreaseCardAmount(INT_MIN);
    EXPECT_EQ(card.GetCurrentCardAmount(), INT_MIN);
}

// The 35 fragments pay 10 for level 2 and 20 for level 3, so 5 remain.
TEST_F(HeroCardTest, ProgressLivesInTheGlobalTablesAndSurvivesARestart) {
    HeroCardSO card = MakeCard("Knight", {10, 20});
    card.UnlockState();
    card.IncreaseCardAmount(35);
    card.LevelUp();
    card.LevelUp();

    // Reopening the data stands in for a restart: what is read from here on has to come from what
    // was stored.
    dir.Reopen();
    EXPECT_TRUE(card.GetUnlockState());
    EXPECT_EQ(card.GetLevel(), 3);
    EXPECT_EQ(card.GetCurrentCardAmount(), 5);
    EXPECT_EQ(SaveUtility::GlobalIntegers().Get("Knight_level_", 0), 3);
    EXPECT_EQ(SaveUtility::GlobalIntegers().Get("KnightcardAmount", 0), 5);
    EXPECT_TRUE(SaveUtility::GlobalBools().Get("Unlock_Knight", false));

    // A second record of the same hero shares the progress.
    HeroCardSO twin = MakeCard("Knight", {1});
    // The twin has a different requirement list, yet reads level 3, because the stored keys depend
    // on the hero's name alone.
    EXPECT_EQ(twin.GetLevel(), 3);
    EXPECT_TRUE(twin.GetUnlockState());
}

// The card and the stat record point at each other: the stat needs the card to learn the level,
// and the card hands out the stat.
TEST_F(HeroCardTest, CardLevelGrowsTheHerosDamage) {
    HeroCardSO card = MakeCard("Knight", {1});
    HeroStatSO stat;
    stat.baseDamage = 10;
    stat.levelDamageMultiplier = 1.1f;
    stat.sizeDamageBonus = 0.25f;
    stat.mergeLevelDamageBonus = 0.5f;
    stat.heroCardSO = &card;
    card.statSO = &stat;
    EXPECT_EQ(card.GetHeroStat(), &stat);

    EXPECT_FLOAT_EQ(stat.GetDamage({1, 1}, 0), 10.0f);
    // The single entry of 1 serves both level-ups, so two fragments take the card from level 1 to
    // level 3.
    card.IncreaseCardAmount(2);
    card.LevelUp();
    card.LevelUp();
    EXPECT_FLOAT_EQ(stat.GetDamage({2, 2}, 2), 53.2f);
    dir.Reopen();
    EXPECT_FLOAT_EQ(stat.GetDamage({2, 2}, 2), 53.2f);  // the level is read from the save, not held
}

TEST_F(HeroCardTest, FirstCardUnlocksCountsTheMissionAndTellsThePanel) {
    Harness h;
    MissionSO unlocks;
    unlocks.name = "HeroUnlocks";
    unlocks.rewards = {{{}, 10}};
    CollectionScene scene = CollectionScene::Build(h, &unlocks, true);
    HeroCardSO card = MakeCard("Knight");
    int added = 0;
    // The callback holds the card by reference and runs inside AddCard, so its check sees the
    // state at the moment of the event, not after the call has returned.
    scene.manager->CardAddedEvent.Subscribe([&] {
        ++added;
        EXPECT_TRUE(card.GetUnlockState());  // raised after the progress is stored
    });

    scene.manager->AddCard(5, &card);
    EXPECT_TRUE(card.GetUnlockState());
    EXPECT_EQ(card.GetCurrentCardAmount(), 5);  // unlocking uses no fragments
    EXPECT_EQ(unlocks.GetCurrentProgress(), 1);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(scene.toast->isShown);
    EXPECT_EQ(scene.toastLabel->text(), "Knight Unlock!");
    // The first toast has to be gone before the second card arrives. Otherwise the later check
    // that no toast shows could not tell an old one from a new one.
    h.StepSeconds(3.2);
    ASSERT_FALSE(scene.toast->isShown);

    // The hero is already unlocked, so this adds 3 fragments and raises the event again, but
    // neither counts for the mission nor shows a toast.
    scene.manager->AddCard(3, &card);
    EXPECT_EQ(card.GetCurrentCardAmount(), 8);
    EXPECT_EQ(unlocks.GetCurrentProgress(), 1);
    EXPECT_EQ(added, 2);
    EXPECT_FALSE(scene.toast->isShown);

    // The display receives one entry per AddCard call, in order, and does not merge them although
    // both name the same card.
    ASSERT_EQ(scene.display->heroCardItemsToShow.size(), 2u);
    EXPECT_EQ(scene.display->heroCardItemsToShow[0].heroCardSO, &card);
    EXPECT_EQ(scene.display->heroCardItemsToShow[0].amount, 5);
    EXPECT_EQ(scene.display->heroCardItemsToShow[1].amount, 3);
}

// Unlocking depends on the card being received, not on the amount: zero fragments still unlock it,
// count for the mission and raise the event.
TEST_F(HeroCardTest, ZeroFragmentsStillUnlock) {
    Harness h;
    MissionSO unlocks;
    unlocks.name = "HeroUnlocks";
    unlocks.rewards = {{{}, 10}};
    CollectionScene scene = CollectionScene::Build(h, &unlocks, false);  // a battle: no panel
    HeroCardSO card = MakeCard("Knight");
    int added = 0;
    scene.manager->CardAddedEvent.Subscribe([&] { ++added; });
    scene.manager->AddCard(0, &card);
    EXPECT_TRUE(card.GetUnlockState());
    EXPECT_EQ(card.GetCurrentCardAmount(), 0);
    EXPECT_EQ(unlocks.GetCurrentProgress(), 1);
    EXPECT_EQ(added, 1);
}

// Without a manager the item falls back to the card itself, so the progress is not lost. The
// warning in the log is what tells this path from the usual one.
TEST_F(HeroCardTest, WithoutACollectionManagerTheCardItselfIsGiven) {
    Harness h;
    h.BuildScene([](Scene& s) { s.CreateObject("Nothing"); });
    HeroCardSO card = MakeCard("Knight");
    HeroCardItemSO item;
    item.heroCardSO = &card;
    const Item given = item.AddToInventory(4);
    EXPECT_EQ(given.itemSO, &item);
    EXPECT_EQ(given.amount, 4);
    EXPECT_TRUE(card.GetUnlockState());
    EXPECT_EQ(card.GetCurrentCardAmount(), 4);
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "CardCollectionManager | None in this scene"));
}
