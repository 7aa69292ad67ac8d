// Pooled one-shot effects: played on each request, back in the pool when the effect stops.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/ParticlePoolable.h"
#include "foundation/PoolingManager.h"

using namespace engine;
using namespace game;

namespace {

// The effect on a child, set up as an author might leave it: looping and playing on awake.
Template MakeSparkTemplate() {
    return Template{"Spark", [](Transform* parent) -> GameObject& {
                        auto& root = CreateGameObject("Spark", parent);
                        auto& fx = CreateGameObject("Fx", &root.transform()).AddComponent<ParticleEffect>();
                        // With 0.2 s of emission, a single burst at the start and particles that
                        // live 0.1 s, the effect is over well within the 1 s the tests step.
                        fx.main.duration = 0.2f;
                        fx.main.startLifetime = {0.1f, 0.1f};
                        fx.emission.bursts = {{0.0f, 5}};
                        root.AddComponent<ParticlePoolable>();
                        return root;
                    }};
}

struct ParticlePoolableTest : ::testing::Test {
    Harness h;
    Template sparkTemplate = MakeSparkTemplate();
    // The recipe holds the template's address, so both are members and live as long as the test.
    PoolRecipe recipe{"sparks", 2, &sparkTemplate};
    PoolingManager* pools = nullptr;

    void SetUp() override {
        h.BuildScene([&](Scene& s) {
            pools = &s.CreateObject("Pools").AddComponent<PoolingManager>();
            pools->poolRecipes.push_back(&recipe);
        });
        h.Step();
    }
};

}  // namespace

TEST_F(ParticlePoolableTest, PlaysOnEachRequestAndReturnsWhenStopped) {
    ParticlePoolable* first = nullptr;
    for (int use = 0; use < 3; ++use) {
        auto* spark = pools->Request<ParticlePoolable>(&recipe, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
        ASSERT_NE(spark, nullptr);
        if (!first) first = spark;
        ASSERT_TRUE(spark->particle);
        EXPECT_TRUE(spark->particle->isPlaying()) << "use " << use;
        // The copy must not loop, or its effect would never stop and it would never come back to
        // the pool.
        EXPECT_FALSE(spark->particle->main.loop);
        EXPECT_FALSE(spark->insidePool);
        // The copy is back before the next round, so each request finds two idle copies, enough to
        // reuse one.
        h.StepSeconds(1.0);
        EXPECT_TRUE(spark->insidePool) << "use " << use;
        EXPECT_FALSE(spark->gameObject().activeSelf());
    }
    // Each use came back, so no copy beyond the starting two was ever made.
    std::vector<ParticlePoolable*> all;
    // The true asks for inactive objects as well; both copies are idle by now and would be missed
    // without it.
    h.engine().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(ParticlePoolableTest, ReturnedBeforeItsEffectEndsIsNotReturnedAgain) {
    auto* spark = pools->Request<ParticlePoolable>(&recipe, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(spark, nullptr);
    spark->Dispose();
    EXPECT_TRUE(spark->insidePool);
    EXPECT_FALSE(spark->particle->isPlaying());  // deactivated: stopped without a second return
    // Runs past the effect's normal end, where a second return could have happened, then checks
    // that the pool still hands out a playing copy.
    h.StepSeconds(1.0);
    auto* next = pools->Request<ParticlePoolable>(&recipe, glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(next->particle->isPlaying());
}

TEST_F(ParticlePoolableTest, WithoutAPoolTheCopyIsDestroyedWhenItsEffectStops) {
    GameObject* loose = &Instantiate(sparkTemplate);
    auto* spark = loose->GetComponent<ParticlePoolable>();
    // Called by hand, since no pool hands this copy out.
    spark->HandlePoolLeave();
    // The raw pointer dangles once the object is destroyed; a Ref turns false instead, so the
    // outcome can be tested.
    Ref<GameObject> handle(loose);
    h.StepSeconds(1.0);
    EXPECT_FALSE(handle);
}
