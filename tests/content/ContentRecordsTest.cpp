// Every record of the shipped content keeps the rules the game relies on and the design sets:
// new content is covered here without new test code.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/database/ContentDatabase.h"
#include "content/scenes/GameScenes.h"
#include "engine/Engine.h"

using namespace game;

namespace {

struct ContentRecords : ::testing::Test {
    ContentDatabase db;

    void SetUp() override { ASSERT_TRUE(db.Load().ok); }

    const EnemyKind* KindOf(const EnemySpawnInfo& group) const {
        for (const auto& kind : db.enemies())
            if (&kind->recipe == group.enemyRecipe) return kind.get();
        return nullptr;
    }
};

float WaveHealth(const Wave& wave) {
    float total = 0;
    for (const EnemySpawnInfo& group : wave.enemySpawns) total += static_cast<float>(group.count) * group.health;
    return total;
}

// Far fewer enemies per wave than the path registry could hold (1000), so a slow defence that lets
// several waves' worth pile up still stays within it.
constexpr int MAX_ENEMIES_PER_WAVE = 200;

}  // namespace

TEST_F(ContentRecords, EveryEnemyKindIsComplete) {
    std::set<std::string> names;
    std::set<EnemyType> types;
    for (const auto& kind : db.enemies()) {
        SCOPED_TRACE(kind->name);
        EXPECT_TRUE(names.insert(kind->name).second);
        types.insert(kind->type);
        EXPECT_GT(kind->look.size, 0.0f);
        EXPECT_GE(kind->dropAmount, 0);
        EXPECT_NE(db.FindCurrency(kind->dropType), nullptr);
        EXPECT_GE(kind->poolSize, 1);
        if (kind->type == EnemyType::Boss) {
            EXPECT_GT(kind->attackCooldown, 0.0f);
        }
        EXPECT_EQ(kind->recipe.poolableTemplate, &kind->enemyTemplate);
        EXPECT_EQ(kind->recipe.startingPoolSize, kind->poolSize);
        // Kinds tell apart at a glance: no two share a body shape or a colour.
        for (const auto& other : db.enemies()) {
            if (other == kind) continue;
            EXPECT_NE(other->look.shape, kind->look.shape) << other->name;
            EXPECT_NE(other->look.color, kind->look.color) << other->name;
        }
    }
    EXPECT_EQ(types, (std::set<EnemyType>{EnemyType::Base, EnemyType::Elite, EnemyType::Boss}));
}

TEST_F(ContentRecords, EveryLevelWaveAndGroupIsPlayable) {
    engine::Engine engine;
    RegisterGameScenes(engine, db);
    ASSERT_GE(db.levels().size(), 3u);
    std::set<std::string> names;
    int levelsWithBoss = 0;
    for (const LevelInfo& level : db.levels()) {
        SCOPED_TRACE(level.name);
        EXPECT_TRUE(names.insert(level.name).second);
        // The tutorial's level comes first, in its own scene.
        EXPECT_EQ(level.sceneBuildIndex, &level == &db.levels().front() ? TUTORIAL_SCENE : BATTLE_SCENE);
        EXPECT_TRUE(engine.IsValidSceneIndex(level.sceneBuildIndex));
        EXPECT_GE(level.environmentVariant, 0);
        EXPECT_LT(level.environmentVariant, static_cast<int>(db.battle().environments.size()));
        EXPECT_FALSE(level.successRewards.empty());
        for (const std::vector<Item>* rewards : {&level.successRewards, &level.failRewards})
            for (const Item& item : *rewards) {
                EXPECT_NE(item.itemSO, nullptr);
                EXPECT_GT(item.amount, 0);
            }

        ASSERT_NE(level.spawner, nullptr);
        const std::vector<Wave>& waves = level.spawner->waves;
        EXPECT_GE(waves.size(), 3u);
        EXPECT_LE(waves.size(), 5u);
        bool hasBoss = false;
        for (size_t w = 0; w < waves.size(); ++w) {
            SCOPED_TRACE("wave " + std::to_string(w + 1));
            const Wave& wave = waves[w];
            EXPECT_GE(wave.spawnGap, 0.0f);
            EXPECT_GT(wave.enemySpeed, 0.0f);
            EXPECT_GT(wave.eliteEnemySpeedMultiplier, 0.0f);
            EXPECT_GE(wave.goldReward, 0);
            EXPECT_FALSE(wave.enemySpawns.empty());
            if (w > 0) {
                EXPECT_GE(WaveHealth(wave), WaveHealth(waves[w - 1]));  // waves grow
            }
            int enemies = 0;
            for (const EnemySpawnInfo& group : wave.enemySpawns) {
                const EnemyKind* kind = KindOf(group);
                ASSERT_NE(kind, nullptr);
                EXPECT_GE(group.count, 1);
                EXPECT_GT(group.health, 0.0f);
                enemies += group.count;
                // A level opens with ordinary enemies only; a boss comes in its last wave.
                if (w == 0) {
                    EXPECT_EQ(kind->type, EnemyType::Base) << kind->name;
                }
                if (kind->type == EnemyType::Boss) {
                    EXPECT_EQ(w + 1, waves.size()) << kind->name;
                    hasBoss = true;
                }
            }
            EXPECT_LE(enemies, MAX_ENEMIES_PER_WAVE);
        }
        levelsWithBoss += hasBoss ? 1 : 0;
    }
    EXPECT_GT(levelsWithBoss, 0);
}

TEST_F(ContentRecords, EveryCurrencyIsAnItemOfItself) {
    for (ResourceType type : {ResourceType::Gold, ResourceType::Gem, ResourceType::Energy}) {
        const CurrencySettings* currency = db.FindCurrency(type);
        ASSERT_NE(currency, nullptr) << ResourceTypeName(type);
        EXPECT_EQ(currency->name, ResourceTypeName(type));
        EXPECT_FALSE(currency->icon.empty());
        EXPECT_GE(currency->startingCount, 0);
        ASSERT_NE(currency->item, nullptr);
        EXPECT_EQ(currency->item->resourceType, type);
        EXPECT_EQ(currency->item->GetIcon(), currency->icon);
    }
}

TEST_F(ContentRecords, BattleBoardIsConsistent) {
    const BattleSettings& battle = db.battle();
    ASSERT_GE(battle.path.size(), 2u);
    for (size_t i = 1; i < battle.path.size(); ++i) EXPECT_GT(glm::distance(battle.path[i - 1], battle.path[i]), 0.01f);
    EXPECT_GE(battle.castle.maxHp, 1);
    EXPECT_FALSE(battle.castle.fullHeartSprite.empty());
    EXPECT_FALSE(battle.castle.emptyHeartSprite.empty());
    EXPECT_GT(battle.damageText.fadeTime, 0.0f);
    EXPECT_LE(battle.damageText.fadeTime, battle.damageText.showTime);
    EXPECT_GT(db.deathEffect().lifeTime, 0.0f);
    EXPECT_FALSE(battle.environments.empty());
    EXPECT_GT(battle.turret.interval, 0.0f);
    EXPECT_GT(battle.turret.damage, 0.0f);
}
