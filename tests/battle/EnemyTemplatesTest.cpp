// The look of enemy templates: the health bar's fill colour against health, the boss's larger
// bar, and a model drawn larger than its body without growing the hit collider.
#include <gtest/gtest.h>

#include "battle/EnemyHealthBar.h"
#include "battle/EnemyTemplates.h"
#include "engine/GameObject.h"
#include "engine/SphereCollider.h"
#include "engine/Template.h"
#include "tests/battle/EnemyTestWorld.h"
#include "tests/common/ScopedDataDirectory.h"

using namespace game;

namespace {

bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-4f))); }

TEST(EnemyHealthBarColor, TurnsFromGreenThroughYellowToRedAsHealthFalls) {
    const EnemyHealthBarLook look;
    struct Case {
        float ratio;
        glm::vec4 expected;
    };
    const Case cases[] = {
        {1.0f, look.full},
        {0.75f, (look.full + look.half) * 0.5f},
        {0.5f, look.half},
        {0.25f, (look.half + look.empty) * 0.5f},
        {0.0f, look.empty},
        {1.5f, look.full},    // overheal reads as full
        {-0.2f, look.empty},  // overkill reads as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_TRUE(Near(HealthBarFillColor(look, c.ratio), c.expected));
    }
    // Green at full health, red near death: the two ends a thumb must tell apart.
    const glm::vec4 full = HealthBarFillColor(look, 1.0f), low = HealthBarFillColor(look, 0.1f);
    EXPECT_GT(full.g, full.r);
    EXPECT_GT(low.r, low.g);
}

struct EnemyTemplatesTest : ::testing::Test {
    gk::test::ScopedDataDirectory dir;
    gk::test::EnemyTestWorld world;

    // One of each kind, all of the same body size, drawn twice as large.
    EnemyDefinition Definition(EnemyType type) const {
        EnemyDefinition d;
        d.name = type == EnemyType::Boss ? "Warlord" : "Grunt";
        d.type = type;
        d.look = DefaultEnemyLook(type);
        d.look.size = 1.0f;
        d.look.modelScale = 2.0f;
        return d;
    }
};

TEST_F(EnemyTemplatesTest, BossBarIsLargerAndTheModelGrowsWithoutItsCollider) {
    world.Build({});
    const engine::Template base = MakeEnemyTemplate(Definition(EnemyType::Base));
    const engine::Template boss = MakeEnemyTemplate(Definition(EnemyType::Boss));
    engine::GameObject& b = engine::Instantiate(base);
    engine::GameObject& w = engine::Instantiate(boss);
    const EnemyHealthBar& baseBar = *b.GetComponentInChildren<EnemyHealthBar>(true);
    const EnemyHealthBar& bossBar = *w.GetComponentInChildren<EnemyHealthBar>(true);
    const glm::vec3 baseSize = baseBar.transform().localScale(), bossSize = bossBar.transform().localScale();
    const float bossScale = EnemyHealthBarLook{}.bossScale;
    EXPECT_NEAR(bossSize.x, baseSize.x * bossScale, 1e-4f);
    EXPECT_NEAR(bossSize.y, baseSize.y * bossScale, 1e-4f);
    // Both bars sit above their drawn models (twice the body's height).
    EXPECT_GT(baseBar.transform().localPosition().y, 2.0f);
    EXPECT_GT(bossBar.transform().localPosition().y, 2.0f);

    // The hit collider keeps the body's size: the radius is half the body, not of the model.
    for (engine::GameObject* e : {&b, &w}) {
        SCOPED_TRACE(e->name());
        const auto* collider = e->GetComponent<engine::SphereCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->radius(), 0.5f);
    }
}

}  // namespace
