// The enemy path and the registry of living enemies: positions along the path, registry order,
// the clear event, the target queries and the shared result buffer.
#include <gtest/gtest.h>

#include <map>

#include "engine/Random.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;
using gk::test::EnemyTestWorld;

namespace {

struct EnemyPathManagerTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    EnemyTestWorld world;

    // Enemies along a straight path on x: an enemy that walked d stands at (d, 0, 0).
    void Build() { world.Build({}); }
    // Copies the result into a vector, because the returned view lies in a buffer that the next
    // query overwrites.
    std::vector<EnemyPoolable*> All() {
        auto all = world.path->GetAllEnemies();
        return {all.begin(), all.end()};
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

TEST_F(EnemyPathManagerTest, WalksSegmentsPredictsAndCompletes) {
    EnemyTestWorld::Options options;
    options.points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
    world.Build(options);
    EXPECT_FLOAT_EQ(world.path->totalPathLength, 7);
    EnemyPoolable* e = world.Spawn(world.baseRecipe);
    // The segments are 3 and 4 long. A walk of 5 uses up the first and goes 2 into the second,
    // giving (3, 0, 2). The last argument decides whether the walk is recorded.
    ExpectNear(world.path->GetEnemyPos(*e, 5, true), {3, 0, 2});
    ExpectNear(world.path->GetEnemyPos(*e, 1, false), {3, 0, 3});  // a prediction records nothing
    EXPECT_FLOAT_EQ(world.path->FindPathInfo(*e)->totalTraveledDistance, 5);
    EXPECT_FALSE(world.path->IsPathCompleted(*e));
    // The total becomes 5 + 9 = 14, beyond the path's length of 7, so the position is held at the
    // last point. The prediction of 1 above is not part of this sum.
    ExpectNear(world.path->GetEnemyPos(*e, 9, true), {3, 0, 4});
    EXPECT_TRUE(world.path->IsPathCompleted(*e));
    ExpectNear(world.path->GetEnemyPos(*e, 1, true), {3, 0, 4});  // keeps counting at the end
    EXPECT_FLOAT_EQ(world.path->FindPathInfo(*e)->totalTraveledDistance, 15);
}

// Repeated points make segments of length zero, where dividing by the length would give NaN. They
// are placed at the start and in the middle, since both have to be stepped over.
TEST_F(EnemyPathManagerTest, CoincidingPointsGiveNoNaN) {
    EnemyTestWorld::Options options;
    options.points = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 2}};
    world.Build(options);
    EnemyPoolable* e = world.Spawn(world.baseRecipe);
    // Distances are predicted without recording, so each case counts from zero. At 2 the enemy is
    // exactly on the repeated point, and at 3 it is 1 into the last segment.
    const std::pair<float, glm::vec3> cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}, {3, {2, 0, 1}}};
    for (const auto& [distance, expected] : cases) {
        SCOPED_TRACE(distance);
        ExpectNear(world.path->GetEnemyPos(*e, distance, false), expected);
    }
}

TEST_F(EnemyPathManagerTest, UnregisteredEnemiesStayWhereTheyAre) {
    Build();
    // Taken straight from the pool instead of through world.Spawn, so the path manager has no
    // entry for it and must answer with its current position.
    EnemyPoolable* e = world.pools->Request<EnemyPoolable>(&world.baseRecipe, {5, 1, 7}, glm::quat(1, 0, 0, 0));
    ExpectNear(world.path->GetEnemyPos(*e, 3, true), {5, 1, 7});
    EXPECT_FALSE(world.path->IsPathCompleted(*e));
    e->unit->SetMaxHealth(10);
    int clears = 0;
    world.path->AllEnemiesClearedEvent.Subscribe([&] { ++clears; });
    // The registry is empty already, so a handler that only looked at the count after a death
    // would raise the event here.
    world.path->OnEnemyDeath(e->unit.Get());  // a death without a registry entry clears nothing
    EXPECT_EQ(clears, 0);
}

TEST_F(EnemyPathManagerTest, FewerThanTwoPointsIsAnErrorAndNothingSpawns) {
    EnemyTestWorld::Options options;
    options.points = {{1, 0, 1}};
    // The wave does have an entry, so the absence of spawns below is due to the path and not to an
    // empty wave. It must be set before Build.
    world.spawner.waves = {EnemyTestWorld::MakeWave({{&world.baseRecipe, 3, 10}}, 0.1f)};
    world.Build(options);
    EXPECT_TRUE(world.h.HasLog(engine::LogType::Error, "needs at least two points"));
    EXPECT_FALSE(world.path->HasValidPath());
    int spawns = 0;
    // Subscribed before StartWave, so that a spawn made at once would be counted too.
    world.waves->EnemySpawnedEvent.Subscribe([&](EnemyPoolable*) { ++spawns; });
    world.waves->StartWave();
    world.h.Step(2, EnemyTestWorld::FRAME);
    EXPECT_EQ(spawns, 0);
    EXPECT_FALSE(world.waves->IsWaveActive());  // the empty wave ended instead of hanging
}

TEST_F(EnemyPathManagerTest, NewEnemiesTakeTheMostRecentlyVacatedSlot) {
    Build();
    EnemyPoolable* a = world.Spawn(world.baseRecipe);
    EnemyPoolable* b = world.Spawn(world.baseRecipe);
    EnemyPoolable* c = world.Spawn(world.baseRecipe);
    world.Kill(b);
    // The first three enemies hold slots 0, 1 and 2. The death of b frees slot 1 and d moves into
    // it, so the order is a, d, c and not a, c, d.
    EnemyPoolable* d = world.Spawn(world.eliteRecipe);
    EXPECT_EQ(All(), (std::vector<EnemyPoolable*>{a, d, c}));
}

TEST_F(EnemyPathManagerTest, ClearEventOnlyWhenADeathEmptiesTheRegistry) {
    Build();
    int clears = 0;
    world.path->AllEnemiesClearedEvent.Subscribe([&] { ++clears; });
    EnemyPoolable* a = world.Spawn(world.baseRecipe);
    EnemyPoolable* b = world.Spawn(world.baseRecipe);
    world.Kill(a);
    EXPECT_EQ(clears, 0);
    world.Kill(b);
    EXPECT_EQ(clears, 1);
    world.Kill(b);  // dead already: no second death, no second clear
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(world.path->GetEnemyCount(), 0);
}

// Checks the foremost, strongest and random queries on one set of layouts. In "strongest is not
// foremost" the enemy that walked 9 leads with health 5, while two others share health 50 and the
// earlier slot wins.
TEST_F(EnemyPathManagerTest, TargetQueriesOverLayouts) {
    struct Layout {
        const char* name;
        std::vector<std::pair<float, float>> enemies;  // (distance walked, health), in slot order
        std::vector<int> dieBeforeQuery;               // killed earlier in the query frame
        int foremost;                                  // index into enemies, -1: none
        int highestHp;
    };
    const Layout layouts[] = {
        {"empty", {}, {}, -1, -1},
        {"one", {{3, 10}}, {}, 0, 0},
        {"distinct", {{1, 10}, {5, 30}, {3, 20}}, {}, 1, 1},
        {"ties keep the first found", {{4, 7}, {4, 7}, {2, 7}}, {}, 0, 0},
        {"strongest is not foremost", {{9, 5}, {2, 50}, {6, 50}}, {}, 0, 1},
        {"leaders die in the frame", {{9, 5}, {2, 50}, {6, 40}}, {0, 1}, 2, 2},
        {"all die in the frame", {{1, 1}, {2, 2}}, {0, 1}, -1, -1},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        EnemyTestWorld world;  // a fresh registry: slot order is spawn order
        world.Build({});
        std::vector<EnemyPoolable*> enemies;
        for (const auto& [distance, health] : layout.enemies)
            enemies.push_back(world.Spawn(world.baseRecipe, health, distance));
        // No frame is stepped between these deaths and the queries, so the dead must be left out
        // at once and not at the next update.
        for (int i : layout.dieBeforeQuery) world.Kill(enemies[static_cast<size_t>(i)]);
        auto pick = [&](int i) { return i < 0 ? nullptr : enemies[static_cast<size_t>(i)]; };
        EXPECT_EQ(world.path->GetForemostEnemy(), pick(layout.foremost));
        EXPECT_EQ(world.path->GetHighestHpEnemy(), pick(layout.highestHp));

        // Random picks only living enemies, each about equally often.
        std::map<EnemyPoolable*, int> picks;
        // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance
        // from run to run.
        engine::Random::Seed(7);
        const int draws = 3000;
        for (int i = 0; i < draws; ++i) ++picks[world.path->GetRandomEnemy()];
        const int living = world.path->GetEnemyCount();
        if (living == 0) {
            // With nobody alive each draw returns null, which leaves a single key in the map.
            EXPECT_EQ(picks.size(), 1u);
            EXPECT_EQ(picks.begin()->first, nullptr);
        }
        for (const auto& [enemy, n] : picks) {
            // Leaves before the null check and before the division by the number of living
            // enemies, which would be zero.
            if (living == 0) break;
            ASSERT_NE(enemy, nullptr);
            EXPECT_TRUE(enemy->unit->IsAlive());
            // Allows a fifth either way: with three living enemies each should be drawn 1000
            // times, give or take 200.
            EXPECT_NEAR(n, draws / living, draws / living / 5);
        }
    }
}

TEST_F(EnemyPathManagerTest, ClosestAndInRangeUseTheGroundPlaneAndStrictRanges) {
    Build();
    // Ground distances from (10, 0, 0): 2, 2, 5.
    EnemyPoolable* a = world.Spawn(world.baseRecipe, 10, 8);
    EnemyPoolable* b = world.Spawn(world.baseRecipe, 10, 12);
    EnemyPoolable* c = world.Spawn(world.baseRecipe, 10, 15);
    const glm::vec3 point(10, 0, 0);
    struct Case {
        glm::vec3 point;
        float range;
        EnemyPoolable* closest;
    };
    // From (40, 0, 0) the enemies are 32, 28 and 25 away, so c is the closest without a limit and
    // nobody is within 20. A negative range means no limit.
    const Case cases[] = {
        {point, 3, a},                  // the first of two at the same distance
        {point, 2, nullptr},            // strictly less than the range
        {point, -1, a},                 // unlimited
        {{40, 0, 0}, -1, c},            // however far
        {{40, 0, 0}, 20, nullptr},
        {{8, 50, 0}, 0.5f, a},          // straight above: ground distance 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.range);
        EXPECT_EQ(world.path->GetClosestEnemy(k.point, k.range), k.closest);
    }

    // Copies the view before the next query reuses the buffer.
    auto inRange = [&](const glm::vec3& p, float range, bool sort) {
        auto view = world.path->GetClosestEnemiesInRange(p, range, sort);
        return std::vector<EnemyPoolable*>(view.begin(), view.end());
    };
    // Unsorted results keep registry order. Range 6 takes in all three, while range 5 drops c,
    // which is exactly 5 away. Seen from x = 14 the distances are 6, 2 and 1, so sorting reverses
    // the order.
    EXPECT_EQ(inRange(point, 6, false), (std::vector<EnemyPoolable*>{a, b, c}));
    EXPECT_EQ(inRange(point, 5, false), (std::vector<EnemyPoolable*>{a, b}));
    EXPECT_EQ(inRange({14, 0, 0}, 7, true), (std::vector<EnemyPoolable*>{c, b, a}));
    EXPECT_TRUE(inRange({50, 0, 0}, 1, true).empty());
}

TEST_F(EnemyPathManagerTest, ResultBufferIsCappedLoggedOnceAndNeverMoves) {
    Build();
    // Five more than the buffer holds, so both queries below have to cut their results while the
    // registry still counts every enemy.
    const int over = EnemyPathManager::MAX_BUFFER_SIZE + 5;
    for (int i = 0; i < over; ++i) world.Spawn(world.baseRecipe, 10, 1);
    EXPECT_EQ(world.path->GetEnemyCount(), over);
    auto all = world.path->GetAllEnemies();
    EXPECT_EQ(all.size(), static_cast<size_t>(EnemyPathManager::MAX_BUFFER_SIZE));
    auto near = world.path->GetClosestEnemiesInRange({1, 0, 0}, 10, true);
    EXPECT_EQ(near.size(), static_cast<size_t>(EnemyPathManager::MAX_BUFFER_SIZE));
    // Both views start at the same address: the second query has overwritten the first one's
    // contents, and the storage was not reallocated.
    EXPECT_EQ(near.data(), all.data());
    // Two queries ran over the limit, yet the message appears once.
    EXPECT_EQ(world.h.CountLogs("queries return the first 1000"), 1u);
}
