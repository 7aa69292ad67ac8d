// The roster: offers on the backpack, summoning for gold, heroes joining the fight and the
// start-wave button, and the roster and gold records that rebuild a resumed battle.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "battle/EnemyPathManager.h"
#include "battle/PlayerCastle.h"
#include "battle/SpawnerSO.h"
#include "battle/StartWaveButton.h"
#include "battle/WaveManager.h"
#include "engine/Random.h"
#include "engine/SphereCollider.h"
#include "foundation/PoolingManager.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroStatSO.h"
#include "heroes/SummonHeroButton.h"
#include "progression/HeroCardSO.h"
#include "progression/HeroDatabaseSO.h"
#include "tests/heroes/HeroBoard.h"

using namespace game;

namespace {

// Compared exactly against the button image and the price text, so a change to the tints the
// summon button applies has to be repeated here.
const glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 WHITE{1.0f};

class BackpackManagerTest : public heroes_test::RosterBoard {
protected:
    // BuildBattle rolls an offer straight away because of this. Tests that need an empty backpack
    // set it to false before they build.
    BackpackManagerTest() { summonHeroOnStart = true; }

    // A hero type of footprint `size` dealing 1 a shot.
    HeroStatSO& AddType(const std::string& name, glm::ivec2 size, bool inDatabase = true) {
        // The qualified call reaches the base version, which this one hides. Without the qualifier
        // it would call itself without end.
        HeroStatSO& stat = RosterBoard::AddType(name, size, inDatabase);
        stat.baseDamage = 1;
        return stat;
    }

    // Builds a battle from the fixture's current settings, so types, grid sizes, locks, starting
    // gold and any record file must be in place before the call. A test may call it repeatedly.
    // Each call points the members below at the new battle's objects, so hero pointers taken from
    // the previous battle must not be used afterwards.
    void BuildBattle() {
        BuildRoster(
            [&](engine::Scene& s) {
                backpack->eraseFX = &eraseRecipe;
                backpack->heroSummonCount = heroSummonCount;
                corners = &s.CreateObject("BackpackCorners");
                backpack->backpackGridCorners = corners;
            },
            [&](engine::Scene& s) {
                engine::GameObject& castleObject = s.CreateObject("Castle");
                castleObject.transform().SetPosition({20, 0, 20});
                castleObject.AddComponent<PlayerCastle>();

                // The battle's gold, with an icon for the reward's decorative spray.
                engine::GameObject& hud = engine::CreateUiObject(s, "GoldHud");
                hud.AddComponent<engine::Canvas>();
                gold = &s.CreateObject("Gold", gems->transform().parent()).AddComponent<ResourceController>();
                gold->resourceType = ResourceType::Gold;
                gold->startingCount = startingGold;
                gold->resourceIcon = engine::GetRectTransform(engine::CreateUiObject("GoldIcon", &hud.transform()));

                engine::GameObject& summonObject = s.CreateObject("Summon");
                summon = &summonObject.AddComponent<SummonHeroButton>();
                // The price is 10 plus 5 for each summon already made: 10, 15, 20, then 25. The
                // price test spells these numbers out.
                summon->costAmount = 10;
                summon->costIncreasePerSummon = 5;
                engine::GameObject& summonButtonObject = engine::CreateUiObject("Button", &summonObject.transform());
                summonImage = &summonButtonObject.AddComponent<engine::Image>();
                summonButton = &summonButtonObject.AddComponent<engine::Button>();
                costText = &engine::CreateUiObject("Cost", &summonButtonObject.transform()).AddComponent<engine::Text>();
                summon->costText = costText;

                // Its hero count comes from the roster, which wires it.
                engine::GameObject& startObject = s.CreateObject("StartWave");
                start = &startObject.AddComponent<StartWaveButton>();
                // The button is a child of the object holding the component, so it can be hidden
                // while that object stays active. StartShown reads the child's own flag for this
                // reason.
                startButton = &engine::CreateUiObject("Button", &startObject.transform()).AddComponent<engine::Button>();
            });
    }

    // A hero of `type` standing on `grid` at `corner`, as if the player had put it there.
    DraggableObject& Spawn(const HeroStatSO& type, GridController& grid, glm::ivec2 corner) { return Place(type, grid, corner); }

    // A snapshot of raw pointers in slot order. It does not follow later summons, and a test that
    // steps past the destruction of an offer must hold engine::Ref instead.
    std::vector<DraggableObject*> Offer() const {
        std::vector<DraggableObject*> offer;
        for (const auto& ref : backpack->summonedHeroes) offer.push_back(ref.Get());
        return offer;
    }
    // Positions come in the order in which the hero lists its cells. The resume test compares them
    // element by element with the stored ones, so the order counts as well as the set.
    static std::vector<glm::vec3> CellPositions(const DraggableObject& hero) {
        std::vector<glm::vec3> positions;
        for (const auto& ref : hero.GetPlacedGridCells()) positions.push_back(ref->transform().position());
        return positions;
    }
    // The hero standing on a cell of `grid`.
    static DraggableObject* At(const GridController& grid, int column, int row) { return Cell(grid, column, row)->GetPlacedObject(); }

    // Runs one whole wave, including the reward and the records written at its end. A failed
    // ASSERT returns only from this helper, so the calling test carries on after it.
    void FinishWave() {
        waves->StartWave();
        ASSERT_TRUE(waves->IsWaveActive());
        h.Step(2);  // a wave without enemies ends on the next frame
        ASSERT_FALSE(waves->IsWaveActive());
    }
    bool StartShown() const { return startButton->gameObject().activeSelf(); }
    int CountObjects(const std::string& name) {
        int count = 0;
        h.engine().activeScene().ForEachObject([&](engine::GameObject& o) { count += o.name() == name ? 1 : 0; });
        return count;
    }

    // The object name is what the tests search the scene for when they count erase effects, so it
    // must stay the same as in those searches.
    engine::Template eraseTemplate{"EraseFX", [](engine::Transform* parent) -> engine::GameObject& {
                                       engine::GameObject& fx = engine::CreateGameObject("EraseFX", parent);
                                       fx.AddComponent<StandardPoolable>();
                                       return fx;
                                   }};
    // Holds the address of the template above, and the backpack in turn gets the address of this
    // recipe. Both are fixture members, so every battle a test builds shares them.
    PoolRecipe eraseRecipe{"EraseFX", 0, &eraseTemplate};
    // The number of offer slots. The expected offers below are worked out for three slots, with
    // the third as the last one.
    int heroSummonCount = 3;
    int startingGold = 100;

    // These are null until BuildBattle fills them in.
    engine::GameObject* corners = nullptr;
    ResourceController* gold = nullptr;
    SummonHeroButton* summon = nullptr;
    engine::Image* summonImage = nullptr;
    engine::Button* summonButton = nullptr;
    engine::Text* costText = nullptr;
    StartWaveButton* start = nullptr;
    engine::Button* startButton = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Offers

TEST_F(BackpackManagerTest, OfferUsesTheFirstFreeRectangleAndKeepsRoomForLaterSlots) {
    // Sizes are columns by rows, so {3, 1} is a row of three and {1, 2} is a hero two cells tall.
    struct Case {
        const char* name;
        glm::ivec2 backpack;
        std::vector<glm::ivec2> types;
        std::vector<glm::ivec2> corners;  // where each offered hero stands, in offer order
        int freeCells;
    };
    // A slot before the last may not take the last free cells. With 1x2 heroes in a 2x2 backpack,
    // slot 0 takes column 0, slot 1 is refused because it would fill the other two cells, and slot
    // 2, being last, takes column 1. That gives two heroes from three slots.
    const Case cases[] = {
        {"three 1x1 heroes fill a row of three", {3, 1}, {{1, 1}}, {{0, 0}, {1, 0}, {2, 0}}, 0},
        {"a 2x2 hero filling a 2x2 backpack waits for the last slot", {2, 2}, {{2, 2}}, {{0, 0}}, 0},
        {"the second 1x2 hero would fill the rest before the last slot", {2, 2}, {{1, 2}}, {{0, 0}, {1, 0}}, 0},
        {"2x1 heroes in a row of three: one fits", {3, 1}, {{2, 1}}, {{0, 0}}, 1},
        {"too tall for the backpack", {2, 1}, {{1, 2}}, {}, 2},
        {"no heroes in the database", {3, 1}, {}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Types pile up in the database, so the previous case's heroes have to go or they would be
        // offered here too.
        database.heroList.clear();
        for (glm::ivec2 size : c.types) AddType("Hero", size);
        backpackSetup.size = c.backpack;
        BuildBattle();

        const std::vector<DraggableObject*> offer = Offer();
        // Must be an ASSERT: the loop below indexes c.corners with the offer's index.
        ASSERT_EQ(offer.size(), c.corners.size());
        for (size_t i = 0; i < offer.size(); ++i) {
            SCOPED_TRACE(i);
            const glm::ivec2 size = offer[i]->gridSize;
            EXPECT_EQ(offer[i]->transform().parent(), heroHolder);
            EXPECT_EQ(offer[i]->GetPlacedGrid(), backpackGrid);
            // Checking every cell of the footprint, not just the corner, shows that the hero
            // occupies the whole rectangle starting there.
            for (GridCell* cell : Footprint(*backpackGrid, size, c.corners[i])) EXPECT_EQ(cell->GetPlacedObject(), offer[i]);
        }
        // Catches cells taken without a hero in the offer. A 2x1 hero in a row of three must leave
        // exactly one cell free.
        EXPECT_EQ(backpackGrid->GetAvailableCellCount(), c.freeCells);
        EXPECT_EQ(backpack->GetActiveHeroCount(), 0);  // a fresh battle has only the offer
        EXPECT_FALSE(StartShown());
    }
}

TEST_F(BackpackManagerTest, MixedFootprintsGiveOneOfTheTwoLayoutsThatLeaveNoSlotStranded) {
    // A row of three cells with a 1x1 and a 2x1 hero: slot 0 decides the rest.
    AddType("Archer", {1, 1});
    AddType("Knight", {2, 1});
    backpackSetup.size = {3, 1};
    // Each layout has to turn up for at least one seed. Without these flags the test would also
    // pass if slot 0 picked the same type every time.
    bool sawWide = false, sawNarrow = false;
    for (uint64_t seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE(seed);
        // The offer is rolled while the battle is built, so the seed must be set first.
        engine::Random::Seed(seed);
        BuildBattle();
        std::vector<glm::ivec2> sizes;
        for (DraggableObject* hero : Offer()) sizes.push_back(hero->gridSize);
        if (sizes.front() == glm::ivec2(2, 1)) {
            // Slot 1 stays empty: the 2x1 no longer fits and a 1x1 would fill the last cell.
            sawWide = true;
            EXPECT_EQ(sizes, (std::vector<glm::ivec2>{{2, 1}, {1, 1}}));
        } else {
            // Slot 1 refuses the 2x1, which would fill the two remaining cells.
            sawNarrow = true;
            EXPECT_EQ(sizes, (std::vector<glm::ivec2>{{1, 1}, {1, 1}, {1, 1}}));
        }
        // Both layouts use up the row, as 2 + 1 or as 1 + 1 + 1. The last slot is allowed to take
        // the final cell.
        EXPECT_EQ(backpackGrid->GetAvailableCellCount(), 0);
    }
    EXPECT_TRUE(sawWide);
    EXPECT_TRUE(sawNarrow);
}

TEST_F(BackpackManagerTest, ANewSummonErasesThePreviousOffer) {
    AddType("Archer", {1, 1});
    BuildBattle();
    // References rather than raw pointers, because the test looks at these heroes again after they
    // have been destroyed.
    std::vector<engine::Ref<DraggableObject>> previous;
    std::vector<glm::vec3> positions;
    for (DraggableObject* hero : Offer()) {
        previous.emplace_back(hero);
        // Taken now because the effects are compared with these positions after the heroes are
        // gone.
        positions.push_back(hero->transform().position());
    }
    ASSERT_EQ(previous.size(), 3u);

    // Calls the roster directly, past the summon button, so no gold is involved.
    backpack->SummonHero();
    for (const auto& ref : previous) {
        ASSERT_TRUE(ref);
        // Destruction is only pending until the next step, which is why the old heroes can still
        // be read here.
        EXPECT_TRUE(ref->gameObject().IsDestroyPending());
        EXPECT_EQ(ref->transform().parent(), nullptr);  // out of the holder at once
    }
    EXPECT_EQ(Offer().size(), 3u);
    // Would be six if the old offer stayed in the holder until the end of the frame.
    EXPECT_EQ(heroHolder->childCount(), 3);
    // The default backpack has six cells. The old offer's three must be freed before the new one
    // is placed, otherwise none would be left.
    EXPECT_EQ(backpackGrid->GetAvailableCellCount(), 6 - 3);

    h.Step();
    for (const auto& ref : previous) EXPECT_TRUE(ref.IsEmpty());
    std::vector<glm::vec3> effects;
    h.engine().activeScene().ForEachObject([&](engine::GameObject& o) {
        if (o.name() == "EraseFX") effects.push_back(o.transform().position());
    });
    // One effect for each erased hero, at its position. The vectors are compared in order, so this
    // also relies on the scene visiting the effects in the order of the offer.
    EXPECT_EQ(effects, positions);
    EXPECT_EQ(backpack->GetActiveHeroCount(), 0);
}

TEST_F(BackpackManagerTest, OfferHeroesJoinTheFightOnlyOnTheBattleGrid) {
    AddType("Archer", {1, 1});
    BuildBattle();
    const std::vector<DraggableObject*> offer = Offer();
    ASSERT_EQ(offer.size(), 3u);
    // The first hero will be destroyed at the wave start and the second must survive it.
    // References let the test tell the two apart after stepping.
    engine::Ref<DraggableObject> moved(offer[0]), fighter(offer[1]);
    int updates = 0;
    // The cast discards what Subscribe returns. The counts below show that the subscription keeps
    // working without it.
    static_cast<void>(backpack->ActiveHeroCountUpdatedEvent.Subscribe([&] { ++updates; }));

    // Moved within the backpack: still part of the offer.
    DragHeroTo(*moved, FootprintCentre(*backpackGrid, {1, 1}, {0, 1}));
    EXPECT_EQ(At(*backpackGrid, 0, 1), moved.Get());
    EXPECT_EQ(Offer().size(), 3u);
    EXPECT_EQ(backpack->GetActiveHeroCount(), 0);
    EXPECT_FALSE(StartShown());

    // Dropped on the battle grid: it fights, and the start button appears.
    DragHeroTo(*fighter, FootprintCentre(*battle, {1, 1}, {1, 1}));
    EXPECT_EQ(At(*battle, 1, 1), fighter.Get());
    EXPECT_EQ(Offer().size(), 2u);
    // The move within the backpack raised nothing. Only joining the fight did.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(backpack->GetActiveHeroCount(), 1);
    EXPECT_TRUE(Attack(*fighter).enabled());
    EXPECT_TRUE(StartShown());

    // The wave takes the offer and the backpack away; the fighter stays.
    startButton->onClick.Raise();
    EXPECT_TRUE(waves->IsWaveActive());
    // The offer is cleared within the click itself, before any frame has run.
    EXPECT_TRUE(Offer().empty());
    EXPECT_TRUE(moved->gameObject().IsDestroyPending());
    EXPECT_FALSE(backpackGrid->gameObject().activeSelf());
    EXPECT_FALSE(eraser->gameObject().activeSelf());
    EXPECT_FALSE(corners->activeSelf());
    EXPECT_EQ(backpack->GetActiveHeroCount(), 1);
    h.Step(2);
    EXPECT_TRUE(moved.IsEmpty());
    ASSERT_TRUE(fighter);

    // After the wave: the backpack is back with a new offer around nothing.
    EXPECT_FALSE(waves->IsWaveActive());
    EXPECT_TRUE(backpackGrid->gameObject().activeSelf());
    EXPECT_TRUE(eraser->gameObject().activeSelf());
    EXPECT_TRUE(corners->activeSelf());
    EXPECT_EQ(Offer().size(), 3u);
    EXPECT_EQ(backpack->GetActiveHeroCount(), 1);

    // Erased: no fighter left, so no wave can be started.
    DragHeroTo(*fighter, eraser->transform().position());
    // One event for joining and one for being erased. Starting and ending the wave left the count
    // of fighters alone, so they raised none.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(backpack->GetActiveHeroCount(), 0);
    EXPECT_FALSE(StartShown());
    EXPECT_EQ(CountObjects("EraseFX"), 3);  // the two offer heroes left at the wave start, then the fighter
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

// ---------------------------------------------------------------------------------------------
// Summon button

TEST_F(BackpackManagerTest, SummonPriceGrowsWithEachSummonOfAWaveAndFallsBackAfterIt) {
    AddType("Archer", {1, 1});
    BuildBattle();
    EXPECT_EQ(gold->GetResource(), 100);
    EXPECT_EQ(costText->text(), "10");

    // The balance goes from 100 to 90, 75 and 55. The price is read before the summon raises the
    // count, so the first one costs the plain 10.
    for (int price : {10, 15, 20}) {
        SCOPED_TRACE(price);
        // Only compared, not dereferenced, after the click. No frame runs in between, so the old
        // hero still occupies its memory and a new one cannot share its address.
        const DraggableObject* before = Offer().front();
        const int balance = gold->GetResource();
        summonButton->onClick.Raise();
        EXPECT_EQ(gold->GetResource(), balance - price);
        EXPECT_NE(Offer().front(), before);  // re-rolled
        EXPECT_EQ(Offer().size(), 3u);
    }
    // Three summons made: 10 + 3 x 5.
    EXPECT_EQ(summon->currentCost, 25);
    EXPECT_EQ(costText->text(), "25");
    EXPECT_EQ(summonImage->color(), WHITE);

    // Too little gold: greyed, and a tap does nothing.
    gold->SetResource(20);
    // Refreshes the label and tint against the new balance, 20 against a price of 25, so the
    // colour checks do not depend on SetResource doing it.
    summon->UpdateCost();
    EXPECT_EQ(summonImage->color(), GREY);
    EXPECT_EQ(costText->color(), GREY);
    const DraggableObject* kept = Offer().front();
    summonButton->onClick.Raise();
    EXPECT_EQ(gold->GetResource(), 20);
    EXPECT_EQ(Offer().front(), kept);

    // During a wave a tap does nothing either, however rich the player is.
    DraggableObject& fighter = Spawn(*database.heroList[0], *battle, {0, 0});
    // Plenty of gold, so that a refused tap can only be due to the wave.
    gold->SetResource(1000);
    waves->StartWave();
    summonButton->onClick.Raise();
    EXPECT_EQ(gold->GetResource(), 1000);
    EXPECT_TRUE(Offer().empty());
    // Neither the refused tap nor the wave start changes the count. It goes back to zero when the
    // wave ends.
    EXPECT_EQ(summon->summonCount, 3);

    // The wave's reward is paid and the price starts again.
    h.Step(2);
    ASSERT_FALSE(waves->IsWaveActive());
    // 1000 plus a reward of 100.
    EXPECT_EQ(gold->GetResource(), 1100);
    EXPECT_EQ(summon->summonCount, 0);
    EXPECT_EQ(costText->text(), "10");
    // The stored amount includes the reward, so the record must be written after the reward is
    // paid. Written earlier, it would hold 1000 and a resumed player would lose the 100.
    EXPECT_EQ(dir.Read("_resumeData_SummonButton.quill"), R"({"goldCount":1100})");
    summonButton->onClick.Raise();
    EXPECT_EQ(gold->GetResource(), 1090);
    EXPECT_EQ(At(*battle, 0, 0), &fighter);
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

// Needs no battle, since the cost is a static function of its three arguments. The sum is taken in
// a wider type and then limited: 10 + 5 x -5 is -15 and becomes 0, while INT_MAX + 1 becomes
// INT_MAX.
TEST(SummonHeroButton, CostIsComputedWideAndKeptWithinZeroAndTheIntLimit) {
    struct Case {
        int amount, summons, step, expected;
    };
    const Case cases[] = {
        {10, 3, 5, 25},
        {10, 0, 5, 10},
        {INT_MAX, 1, 1, INT_MAX},           // would overflow
        {1000, INT_MAX, INT_MAX, INT_MAX},  // the product alone overflows 32 bits
        {10, 5, -5, 0},                     // a negative step must not pay the player
        {-7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " + " << c.summons << " x " << c.step);
        EXPECT_EQ(SummonHeroButton::ComputeCost(c.amount, c.summons, c.step), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Resume

TEST_F(BackpackManagerTest, WaveEndStoresTheRosterAndGoldAndAResumeRebuildsThemExactly) {
    // The order of these calls sets the indices used in the record: Archer 0, Knight 1, Golem 2,
    // Dragon 3, Scout 4. Outsider is kept out of the database, so it has no index and is stored as
    // -1.
    const HeroStatSO& archer = AddType("Archer", {1, 1});
    const HeroStatSO& knight = AddType("Knight", {2, 1});
    const HeroStatSO& golem = AddType("Golem", {1, 2});
    const HeroStatSO& dragon = AddType("Dragon", {2, 2});
    const HeroStatSO& scout = AddType("Scout", {1, 1});
    const HeroStatSO& outsider = AddType("Outsider", {2, 1}, false);  // a type this battle does not offer
    // Leaves the backpack empty for the fighter moved there below, and keeps the resumed battle
    // free of a new offer.
    summonHeroOnStart = false;
    startingGold = 50;
    BuildBattle();

    // The battle grid is 4 x 3.
    DraggableObject& a = Spawn(archer, *battle, {0, 0});
    DraggableObject& b = Spawn(knight, *battle, {1, 0});
    b.GetMergeController()->SetMergeLevel(2, &dragon);  // now a Dragon on a Knight's footprint
    DraggableObject& c = Spawn(golem, *battle, {3, 0});
    c.GetMergeController()->SetMergeLevel(1, &scout);
    DraggableObject& d = Spawn(dragon, *battle, {0, 1});
    d.GetMergeController()->SetMergeLevel(3, &dragon);
    DraggableObject& e = Spawn(scout, *battle, {2, 2});
    e.PlaceObject(Footprint(*backpackGrid, {1, 1}, {2, 1}));  // a fighter moved back to the backpack
    // Covers (2, 2) and (3, 2). The first is free only because the scout has just moved away, so
    // these lines cannot be swapped.
    DraggableObject& f = Spawn(knight, *battle, {2, 2});
    f.GetMergeController()->SetMergeLevel(1, &outsider);
    summonButton->onClick.Raise();  // an offer for 10 gold, discarded at the wave start
    ASSERT_EQ(gold->GetResource(), 40);
    FinishWave();
    // 50 at the start, less 10 for the summon, plus the reward of 100.
    EXPECT_EQ(gold->GetResource(), 140);

    struct Expected {
        const DraggableObject* hero;
        BackpackManager::HeroInfo info;
    };
    // Fields are isActive, body index, type index, merge level and cells. The body is the hero's
    // own type if the footprint matches, so the scout e stores 4 even though Archer is the first
    // 1x1 type. Otherwise it is a type with the body's footprint: c is a Scout on a Golem's 1x2
    // body and stores body 2, type 4.
    const Expected expected[] = {
        {&a, {true, 0, 0, 0, CellPositions(a)}},
        {&b, {true, 1, 3, 2, CellPositions(b)}},  // the body is the first 2x1 type
        {&c, {true, 2, 4, 1, CellPositions(c)}},
        {&d, {true, 3, 3, 3, CellPositions(d)}},
        {&e, {true, 4, 4, 0, CellPositions(e)}},
        {&f, {true, 1, -1, 1, CellPositions(f)}},  // an unknown type still gets a body of its footprint
    };
    const std::string text = dir.Read("_resumeData_GameplayHeroData.quill");
    // rfind from position 0 tests for a prefix. It pins the field names and their order in the
    // file, and stops before the coordinates, which are checked after parsing.
    EXPECT_EQ(text.rfind(R"({"heroes":[{"isActive":true,"baseHeroIndex":0,"heroStatIndex":0,"mergeLevel":0,"cellPoses":[{"x":)", 0), 0u)
        << text;
    BackpackManager::Data stored;
    std::string error;
    ASSERT_TRUE(engine::RecordFromText(text, stored, error)) << error;
    // Six entries also means that the discarded offer was not stored. The loop indexes expected by
    // the same number, so a mismatch has to stop the test.
    ASSERT_EQ(stored.heroes.size(), std::size(expected));
    for (size_t i = 0; i < stored.heroes.size(); ++i) {
        SCOPED_TRACE(i);
        const BackpackManager::HeroInfo& want = expected[i].info;
        const BackpackManager::HeroInfo& got = stored.heroes[i];
        EXPECT_EQ(got.isActive, want.isActive);
        EXPECT_EQ(got.baseHeroIndex, want.baseHeroIndex);
        EXPECT_EQ(got.heroStatIndex, want.heroStatIndex);
        EXPECT_EQ(got.mergeLevel, want.mergeLevel);
        // Exact equality of floats: the positions must come back from the text unchanged.
        EXPECT_EQ(got.cellPoses, want.cellPoses);
    }
    EXPECT_EQ(dir.Read("_resumeData_SummonButton.quill"), R"({"goldCount":140})");

    // The player spends more and leaves mid-wave; the resumed battle starts from the wave's end.
    summonButton->onClick.Raise();
    waves->StartWave();
    // A balance that must not come back, since the record from the end of the first wave holds
    // 140.
    gold->SetResource(3);
    BuildBattle();

    struct Restored {
        glm::ivec2 corner;
        const GridController* grid;
        glm::ivec2 body;
        const HeroStatSO* type;
        int mergeLevel;
    };
    // Filled in after the rebuild so that the grid pointers are those of the new battle. Rows
    // follow the order of the stored heroes, because the loop uses one index for both.
    const Restored restored[] = {
        {{0, 0}, battle, {1, 1}, &archer, 0},
        {{1, 0}, battle, {2, 1}, &dragon, 2},
        {{3, 0}, battle, {1, 2}, &scout, 1},
        {{0, 1}, battle, {2, 2}, &dragon, 3},
        {{2, 1}, backpackGrid, {1, 1}, &scout, 0},
        {{2, 2}, battle, {2, 1}, &knight, 1},  // the unknown type falls back to the body's own
    };
    ASSERT_EQ(heroHolder->childCount(), static_cast<int>(std::size(restored)));
    for (size_t i = 0; i < std::size(restored); ++i) {
        SCOPED_TRACE(i);
        const Restored& r = restored[i];
        DraggableObject* hero = At(*r.grid, r.corner.x, r.corner.y);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->transform().parent(), heroHolder);
        EXPECT_EQ(hero->GetPlacedGrid(), r.grid);
        EXPECT_EQ(hero->gridSize, r.body);
        EXPECT_EQ(CellPositions(*hero), stored.heroes[i].cellPoses);
        EXPECT_EQ(hero->GetMergeController()->mergeLevel, r.mergeLevel);
        EXPECT_EQ(Attack(*hero).statSO, r.type);
        EXPECT_TRUE(Attack(*hero).enabled());  // also the fighter found on the backpack
    }
    EXPECT_TRUE(Offer().empty());
    // Includes the scout on the backpack: a fighter is counted by its stored state, not by the
    // grid it stands on.
    EXPECT_EQ(backpack->GetActiveHeroCount(), 6);
    EXPECT_TRUE(StartShown());
    EXPECT_EQ(gold->GetResource(), 140);
    // The count of summons is not carried over, so the price starts again at 10.
    EXPECT_EQ(summon->summonCount, 0);
    EXPECT_EQ(costText->text(), "10");
    EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "Resumed hero"));
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}

TEST_F(BackpackManagerTest, ResumeEntriesThatCannotBeRebuiltAreSkippedWithAWarning) {
    const HeroStatSO& archer = AddType("Archer", {1, 1});
    const HeroStatSO& knight = AddType("Knight", {2, 1});
    const HeroStatSO& golem = AddType("Golem", {1, 2});
    const HeroStatSO& dragon = AddType("Dragon", {2, 2});
    summonHeroOnStart = false;
    // Cell 12 is the last one of the 4 x 3 grid when counting from 1. The locked cell entry below
    // aims at it.
    battleSetup.locks = {{12, 50}};  // column 3, row 2

    struct Entry {
        const char* name;
        bool isActive;
        int base, stat, level;
        std::vector<glm::vec3> cells;
        bool restored;
    };
    // Cells are 2 apart and rows run towards negative z, so column 3, row 2 is (6, 0, -4). The
    // backpack starts at z = -10, which makes its column 1, row 0 (2, 0, -10). Both must match the
    // board's layout, or entries would be refused for the wrong reason.
    auto battleCell = [](int c, int r) { return glm::vec3(2.0f * c, 0, -2.0f * r); };
    auto backpackCell = [](int c, int r) { return glm::vec3(2.0f * c, 0, -10.0f - 2.0f * r); };
    // Order matters. The second archer is refused because the first already holds the cell, and
    // the warning checked below names an entry by its index. Several refused entries aim at battle
    // cell (1, 0), which the last entry then takes, so a refused entry must not leave its cells
    // occupied.
    const Entry entries[] = {
        {"an archer", true, 0, 0, 0, {battleCell(0, 0)}, true},
        {"a second hero on the archer's cell", true, 0, 0, 0, {battleCell(0, 0)}, false},
        {"a body index of -1", true, -1, -1, 1, {battleCell(1, 0)}, false},
        {"a body index beyond the heroes", true, 9, 0, 0, {battleCell(1, 0)}, false},
        {"one cell for a 2x1 body", true, 1, 1, 0, {battleCell(1, 0)}, false},
        {"a position off every grid", true, 0, 0, 0, {{50, 0, 50}}, false},
        {"cells on both grids", true, 1, 1, 0, {battleCell(1, 0), backpackCell(0, 0)}, false},
        {"a locked cell", true, 0, 0, 0, {battleCell(3, 2)}, false},
        {"cells not laid out as the footprint", true, 1, 1, 0, {battleCell(1, 1), battleCell(1, 2)}, false},
        {"a negative merge level", true, 0, 0, -4, {battleCell(2, 1)}, true},
        {"a merge level beyond the top", true, 0, 3, 9, {battleCell(2, 2)}, true},
        {"an unknown type", true, 2, 7, 2, {battleCell(3, 0), battleCell(3, 1)}, true},
        {"a fighter on backpack cells", true, 0, 0, 0, {backpackCell(1, 0)}, true},
        {"an offer hero on battle cells", false, 1, 1, 1, {battleCell(1, 0), battleCell(2, 0)}, true},
    };
    BackpackManager::Data record;
    for (const Entry& e : entries) record.heroes.push_back({e.isActive, e.base, e.stat, e.level, e.cells});
    // Written before the battle is built, because the roster reads the record while it starts.
    dir.Write("_resumeData_GameplayHeroData.quill", engine::RecordToText(record));
    BuildBattle();

    int restoredCount = 0;
    for (const Entry& e : entries) restoredCount += e.restored ? 1 : 0;
    EXPECT_EQ(heroHolder->childCount(), restoredCount);
    // One warning for each refused entry: 14 entries with 6 restored leave 8.
    EXPECT_EQ(h.CountLogs("BackpackManager | Resumed hero"), std::size(entries) - static_cast<size_t>(restoredCount));
    // Entries are numbered from zero, so 2 is the third row, the one with a body index of -1.
    EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "Resumed hero 2 names hero -1 of 4 available; skipped"));

    struct Check {
        const GridController* grid;
        int column, row;
        const HeroStatSO* type;
        int mergeLevel;
        bool fights;
    };
    // The last row was stored as an offer hero, yet it fights, while the archer on the backpack
    // fights because it was stored as active. Either condition is enough.
    const Check checks[] = {
        {battle, 0, 0, &archer, 0, true},
        {battle, 2, 1, &archer, 0, true},        // level clamped to 0
        {battle, 2, 2, &dragon, 3, true},        // level clamped to 3
        {battle, 3, 0, &golem, 2, true},         // keeps the body's type
        {backpackGrid, 1, 0, &archer, 0, true},  // taken from the other grid, still fighting
        {battle, 1, 0, &knight, 1, true},        // placed on the battle grid, so it fights
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        DraggableObject* hero = At(*c.grid, c.column, c.row);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(Attack(*hero).statSO, c.type);
        EXPECT_EQ(hero->GetMergeController()->mergeLevel, c.mergeLevel);
        EXPECT_EQ(Attack(*hero).enabled(), c.fights);
    }
    // Being named by a record entry must not unlock the cell.
    EXPECT_TRUE(Cell(*battle, 3, 2)->isLocked);
    // The 2x1 entry with its cells stacked in one column was refused as a whole, so its first cell
    // holds nothing.
    EXPECT_EQ(At(*battle, 1, 1), nullptr);
    EXPECT_FALSE(h.HasLog(engine::LogType::Error, ""));
}
