// Enemy death effect: takes the enemy's picture and placement, shrinks to nothing over its
// lifetime while spinning, and returns to its pool; a zero lifetime ends at once.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/EnemyDeathFXPoolable.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/PoolingManager.h"

using namespace game;
using engine::Harness;
using engine::Scene;

// Runs each lifetime in a fresh harness and pool, stops one frame before the expected release, and
// then steps once more. This pins the exact frame of the return, not merely that it happens.
TEST(EnemyDeathFX, ShrinksOverItsLifetimeAndReturnsInTheSameFrame) {
    const struct {
        float lifeTime;
        // A lifetime of 0.5 s is 0.5 / (1/16) = 8 frames. A sixteenth is exact in binary, so the
        // sum has no rounding drift. A zero lifetime still needs one update to end.
        int framesToRelease;  // of 1/16 s
    } cases[] = {{0.5f, 8}, {0.0f, 1}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.lifeTime);
        Harness h;
        engine::Template fxTemplate{
            "DeathFX", [&](engine::Transform* parent) -> engine::GameObject& {
                auto& o = engine::CreateGameObject("DeathFX", parent);
                auto& fx = o.AddComponent<EnemyDeathFXPoolable>();
                fx.lifeTime = e.lifeTime;
                fx.spinSpeed = 90;
                // The renderer sits on a child, so the enemy's size can be applied there while the
                // root's scale runs from 1 to 0.
                engine::CreateGameObject("Sprite", &o.transform()).AddComponent<engine::SpriteRenderer>();
                return o;
            }};
        PoolRecipe recipe{"death", 2, &fxTemplate};
        engine::SpriteRenderer* enemySprite = nullptr;
        h.BuildScene([&](Scene& s) {
            s.CreateObject("Pools").AddComponent<PoolingManager>().poolRecipes.push_back(&recipe);
            auto& enemy = s.CreateObject("Enemy");
            enemy.transform().SetPosition({4, 0, 2});
            enemy.transform().SetLocalScale(glm::vec3(2.0f));
            enemySprite = &enemy.AddComponent<engine::SpriteRenderer>();
            enemySprite->sprite = "goblin";
        });
        auto* fx = PoolingManager::Instance()->Request<EnemyDeathFXPoolable>(&recipe);
        ASSERT_NE(fx, nullptr);
        fx->InitializeDeathFX(*enemySprite);
        EXPECT_EQ(fx->sprite->sprite, "goblin");
        EXPECT_EQ(fx->transform().position(), glm::vec3(4, 0, 2));
        EXPECT_NEAR(fx->sprite->transform().lossyScale().x, 2.0f, 1e-5);

        // For the zero lifetime this steps no frames, so the next check sees the effect just after
        // its initialization.
        h.Step(e.framesToRelease - 1, 1.0 / 16);
        EXPECT_FALSE(fx->insidePool);
        if (e.lifeTime > 0) {
            // After 7 of 8 frames, 1 - 7/8 = 1/8 remains. The enemy's scale of 2 does not enter,
            // as it would give 1/4.
            EXPECT_NEAR(fx->transform().localScale().x, 1.0f / 8, 1e-5);
            EXPECT_GT(std::abs(glm::angle(fx->transform().rotation())), 0.1f);  // it has turned
        }
        h.Step(1, 1.0 / 16);
        EXPECT_TRUE(fx->insidePool);
        EXPECT_EQ(fx->transform().localScale(), glm::vec3(0.0f));
    }
}
