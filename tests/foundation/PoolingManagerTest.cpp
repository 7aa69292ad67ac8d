// Pools: the two-idle threshold, callbacks, reparenting on return, double dispose, misuse.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/PoolingManager.h"

using namespace engine;
using namespace game;

namespace {

// Drives a pooling manager through requests and disposals and watches which copies it reuses,
// keeps idle or creates. Bullet notes where it stood when it left the pool, its template builds it
// under the parent the pool passes in, and the fixture sets up a scene whose manager has one
// recipe of a chosen size. The reuse checks rest on one rule: a request takes the oldest idle copy
// only while at least two are idle and otherwise creates one, so an idle copy always stays behind.
struct Bullet : StandardPoolable {
    int leaves = 0;
    bool activeAtCallback = true;
    glm::vec3 positionAtLeave{0};
    void OnCreate() override {
        PoolLeaveEvent.Subscribe([this](StandardPoolable*) {
            ++leaves;
            positionAtLeave = transform().position();
        }, this);
    }
};

Template MakeBulletTemplate() {
    return Template{"Bullet", [](Transform* parent) -> GameObject& {
                        auto& o = CreateGameObject("Bullet", parent);
                        o.AddComponent<Bullet>();
                        return o;
                    }};
}

struct PoolFixture : ::testing::Test {
    Harness h;
    Template bulletTemplate = MakeBulletTemplate();
    PoolRecipe recipe{"bullets", 3, &bulletTemplate};
    PoolingManager* manager = nullptr;

    void Build(int startingSize) {
        // Set before the scene is built, because the manager fills its pool from the recipe.
        recipe.startingPoolSize = startingSize;
        h.BuildScene([&](Scene& s) {
            // Created first, so that the manager starts as the second root object and finding it
            // at index 0 proves that it moved.
            s.CreateObject("other");
            auto& o = s.CreateObject("Pools");
            auto& m = o.AddComponent<PoolingManager>();
            m.poolRecipes.push_back(&recipe);
            manager = &m;
        });
    }
};

}  // namespace

TEST_F(PoolFixture, KeepsOneIdleCopyAndCreatesOnShortfall) {
    Application::SetDevelopmentBuild(true);
    Build(3);
    EXPECT_EQ(manager->transform().GetSiblingIndex(), 0);  // moved to the top
    // Three idle copies: a leaves two, b leaves one, and the third request finds a single idle
    // copy, so it reports the shortfall and creates c.
    Bullet* a = manager->Request<Bullet>(&recipe);
    Bullet* b = manager->Request<Bullet>(&recipe);
    EXPECT_FALSE(h.HasLog("No more inactive objects inside pool."));
    Bullet* c = manager->Request<Bullet>(&recipe);
    EXPECT_TRUE(h.HasLog("bullets | No more inactive objects inside pool."));
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    Application::SetDevelopmentBuild(false);
}

TEST_F(PoolFixture, SmallPoolsCreateUntilTwoAreIdle) {
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        // Each size gets its own scene and pool, so copies from one round cannot be reused in the
        // next.
        Harness local;
        Template t = MakeBulletTemplate();
        PoolRecipe r{"r", size, &t};
        PoolingManager* m = nullptr;
        local.BuildScene([&](Scene& s) {
            m = &s.CreateObject("Pools").AddComponent<PoolingManager>();
            m->poolRecipes.push_back(&r);
        });
        // With size 0 nothing is idle, and with size 1 the only idle copy has to stay, so x and y
        // are both new in either round.
        Bullet* x = m->Request<Bullet>(&r);
        Bullet* y = m->Request<Bullet>(&r);
        EXPECT_NE(x, y);
        x->Dispose();
        y->Dispose();
        // Two idle now (plus a starting one for size 1): the next request reuses the oldest.
        Bullet* z = m->Request<Bullet>(&r);
        // For size 0, x was returned first and is the oldest. For size 1 the starting copy is
        // older than both, and the test holds no pointer to compare it with.
        if (size == 0) EXPECT_EQ(z, x);
        else EXPECT_NE(z, nullptr);
    }
}

TEST_F(PoolFixture, KeepsTheLastLivingIdleCopyWhenOthersWereDestroyed) {
    // Three idle copies, two of them destroyed while idle (oldest first, or newest first): the one
    // left is the copy that stays, so the request must make a new copy.
    for (bool oldestDestroyed : {true, false}) {
        SCOPED_TRACE(oldestDestroyed);
        Harness local;
        Template t = MakeBulletTemplate();
        PoolRecipe r{"r", 3, &t};
        PoolingManager* m = nullptr;
        local.BuildScene([&](Scene& s) {
            m = &s.CreateObject("Pools").AddComponent<PoolingManager>();
            m->poolRecipes.push_back(&r);
        });
        // The manager's first child is the pool's parent object, and the idle copies are its
        // children in order of creation: copies[0] is the oldest, copies[2] the newest.
        Transform* idle = m->transform().GetChild(0);
        ASSERT_EQ(idle->childCount(), 3);
        std::vector<Bullet*> copies;
        for (Transform* child : idle->children()) copies.push_back(child->gameObject().GetComponent<Bullet>());
        Bullet* survivor = oldestDestroyed ? copies[2] : copies[0];
        for (Bullet* copy : copies)
            if (copy != survivor) Destroy(&copy->gameObject());
        // Lets the destructions take effect, so that one living idle copy is left when the request
        // comes. Counting the destroyed ones as idle would hand out the survivor.
        local.Step();

        Bullet* requested = m->Request<Bullet>(&r);
        ASSERT_NE(requested, nullptr);
        EXPECT_NE(requested, survivor);
        EXPECT_TRUE(survivor->insidePool);
        EXPECT_FALSE(survivor->gameObject().activeSelf());
    }
}

TEST_F(PoolFixture, CallbackSeesInactiveCopyAndLeaveSeesPlacedActiveCopy) {
    Build(3);
    bool inactiveInCallback = false;
    // The callback runs before activation, so a caller can set a copy up before it becomes active.
    Bullet* b = manager->Request<Bullet>(&recipe, [&](Bullet& bullet) {
        inactiveInCallback = !bullet.gameObject().activeSelf();
    });
    EXPECT_TRUE(inactiveInCallback);
    EXPECT_TRUE(b->gameObject().activeInHierarchy());
    b->Dispose();
    b->Dispose();
    Bullet* placed = manager->Request<Bullet>(&recipe, glm::vec3(4, 0, 2), glm::quat(1, 0, 0, 0));
    // The leave event has to fire after placement; raised earlier, it would have recorded the
    // copy's old position.
    EXPECT_EQ(placed->positionAtLeave, glm::vec3(4, 0, 2));
    EXPECT_FALSE(placed->insidePool);
}

TEST_F(PoolFixture, ReturnedCopyIsBackUnderPoolParentAndDoubleDisposeEnqueuesOnce) {
    Build(3);
    Bullet* b = manager->Request<Bullet>(&recipe);
    // A copy in use stays under the pool's parent object, so its parent can be noted as the place
    // it must return to.
    Transform* home = b->transform().parent();
    auto& elsewhere = CreateGameObject("elsewhere");
    b->transform().SetParent(&elsewhere.transform());
    const auto idleBefore = manager->Request<Bullet>(&recipe);  // 2 idle → reuse; 1 idle left
    (void)idleBefore;
    b->Dispose();
    b->Dispose();
    EXPECT_EQ(b->transform().parent(), home);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->insidePool);
    // Exactly one more idle copy: the next request takes the oldest, the one after must create.
    Bullet* first = manager->Request<Bullet>(&recipe);
    EXPECT_NE(first, b);
    Bullet* second = manager->Request<Bullet>(&recipe);
    EXPECT_NE(second, b);
}

TEST_F(PoolFixture, MisuseIsReportedNotFatal) {
    Build(1);
    // Building the scene already made a pool for this recipe; asking again only warns.
    manager->CreatePool(recipe, nullptr);
    EXPECT_TRUE(h.HasLog(LogType::Warning, "already exists"));
    EXPECT_EQ(manager->Request<Bullet>(nullptr), nullptr);
    EXPECT_TRUE(h.HasLog(LogType::Error, "without a recipe"));

    PoolRecipe unknown{"late", 0, &bulletTemplate};  // no pool yet: created on demand
    EXPECT_NE(manager->Request<Bullet>(&unknown), nullptr);
    EXPECT_TRUE(manager->HasPool(unknown));

    // Builds an object without a poolable component, so the pool has nothing it could hand out and
    // the request returns null.
    Template plain{"plain", [](Transform* p) -> GameObject& { return CreateGameObject("plain", p); }};
    PoolRecipe wrong{"wrong", 0, &plain};
    EXPECT_EQ(manager->Request<Bullet>(&wrong), nullptr);
    EXPECT_TRUE(h.HasLog(LogType::Error, "has no StandardPoolable"));
}

TEST_F(PoolFixture, ObjectWithoutPoolIsDestroyedOnDispose) {
    Build(0);
    auto& loose = CreateGameObject("loose");
    auto& p = loose.AddComponent<Bullet>();
    Ref<GameObject> ref(&loose);
    // This Bullet was added by hand and belongs to no pool, so disposing of it destroys the object
    // instead of storing it.
    p.Dispose();
    h.Step();
    EXPECT_FALSE(ref);
}
