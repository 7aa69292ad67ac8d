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

// The test framework builds a new fixture for each test, so each one loads its own database. If
// loading fails, the assertion in SetUp keeps the test body from running on incomplete content.
struct ContentRecords : ::testing::Test {
    ContentDatabase db;

    void SetUp() override { ASSERT_TRUE(db.Load().ok); }

    // Finds the kind whose own recipe object the group points to. The match is by address, so an
    // equal copy of a recipe would not be found. The result is null when no kind owns the recipe,
    // and otherwise points into the database.
    const EnemyKind* KindOf(const EnemySpawnInfo& group) const {
        for (const auto& kind : db.enemies())
            if (&kind->recipe == group.enemyRecipe) return kind.get();
        return nullptr;
    }
};

// Sums count times health over the groups: 10 enemies with 5 health and 2 with 20 give 50 + 40 =
// 90. A wave without groups gives 0.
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
        // insert returns false in second when the name is already in the set, so a duplicate fails
        // at the record that repeats it.
        EXPECT_TRUE(names.insert(kind->name).second);
        types.insert(kind->type);
        EXPECT_GT(kind->look.size, 0.0f);
        EXPECT_GE(kind->dropAmount, 0);
        // The currency an enemy drops must have a record of its own in the same database.
        EXPECT_NE(db.FindCurrency(kind->dropType), nullptr);
        EXPECT_GE(kind->poolSize, 1);
        if (kind->type == EnemyType::Boss) {
            EXPECT_GT(kind->attackCooldown, 0.0f);
        }
        // The recipe points at the template inside the same record. A record copied to a new
        // address without relinking would still point at the old template and fail here.
        EXPECT_EQ(kind->recipe.poolableTemplate, &kind->enemyTemplate);
        EXPECT_EQ(kind->recipe.startingPoolSize, kind->poolSize);
        // Kinds tell apart at a glance: no two share a body shape or a colour.
        for (const auto& other : db.enemies()) {
            // This compares the pointers, not the contents, so only the record itself is skipped
            // and a second record with equal values is still checked.
            if (other == kind) continue;
            EXPECT_NE(other->look.shape, kind->look.shape) << other->name;
            EXPECT_NE(other->look.color, kind->look.color) << other->name;
        }
    }
    // Set equality asks for at least one kind of each type and rejects a type outside these three.
    EXPECT_EQ(types, (std::set<EnemyType>{EnemyType::Base, EnemyType::Elite, EnemyType::Boss}));
}

TEST_F(ContentRecords, EveryLevelWaveAndGroupIsPlayable) {
    engine::Engine engine;
    // The scenes have to be registered first, since the index check in the loop asks this engine
    // which scenes exist.
    RegisterGameScenes(engine, db);
    ASSERT_GE(db.levels().size(), 3u);
    std::set<std::string> names;
    int levelsWithBoss = 0;
    // The loop must bind by reference: the first level is recognised by its address, and LevelMap
    // is given that address too. A copy would match neither.
    for (const LevelInfo& level : db.levels()) {
        SCOPED_TRACE(level.name);
        EXPECT_TRUE(names.insert(level.name).second);
        // The tutorial's level comes first, in its own scene.
        EXPECT_EQ(level.sceneBuildIndex, &level == &db.levels().front() ? TUTORIAL_SCENE : BATTLE_SCENE);
        EXPECT_TRUE(engine.IsValidSceneIndex(level.sceneBuildIndex));
        // The variant is an index into the environments of the battle settings, so both ends are
        // checked: with 3 environments, 0 to 2 pass.
        EXPECT_GE(level.environmentVariant, 0);
        EXPECT_LT(level.environmentVariant, static_cast<int>(db.battle().environments.size()));
        EXPECT_GE(db.LevelMap(&level).path.size(), 2u);
        EXPECT_FALSE(level.successRewards.empty());
        // The rewards for failing may be empty, unlike those for success, but the items in both
        // lists must be valid.
        for (const std::vector<Item>* rewards : {&level.successRewards, &level.failRewards})
            for (const Item& item : *rewards) {
                EXPECT_NE(item.itemSO, nullptr);
                EXPECT_GT(item.amount, 0);
            }

        // An assertion rather than an expectation, because the next line reads through the
        // pointer.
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
            // The first wave has no predecessor, and w - 1 would wrap round for the unsigned index
            // 0. Equal totals pass, so 90 after 90 is fine but 80 after 90 is not.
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
                    // The index counts from 0, so in a level of 4 waves a boss is accepted only at
                    // w = 3.
                    EXPECT_EQ(w + 1, waves.size()) << kind->name;
                    hasBoss = true;
                }
            }
            EXPECT_LE(enemies, MAX_ENEMIES_PER_WAVE);
        }
        // This counts levels rather than bosses. A level without a boss is allowed, as long as one
        // level in the content has one.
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
        // The link is checked in both directions: the type finds the currency record, and the item
        // of that record names the same type.
        EXPECT_EQ(currency->item->resourceType, type);
        EXPECT_EQ(currency->item->GetIcon(), currency->icon);
    }
}

// The shop has an offer of each payment (advertisement, gold, gems, the card of the day), each on
// its own record and claimable at least once a day.
TEST_F(ContentRecords, EveryOfferIsClaimableAndTheShopHasEveryKind) {
    std::set<std::string> saveNames;
    int ads = 0, gold = 0, gems = 0, cardsOfTheDay = 0;
    for (const OfferSettings& offer : db.offers()) {
        SCOPED_TRACE(offer.saveName);
        EXPECT_TRUE(saveNames.insert(offer.saveName).second);
        EXPECT_FALSE(offer.title.empty());
        EXPECT_GE(offer.limit, 1);
        EXPECT_GE(offer.rewardAmount, 1);
        switch (offer.payment) {
        case OfferPayment::CardOfTheDay:
            ++cardsOfTheDay;
            // The card of the day has no fixed item and brings a list of hero cards instead, while
            // the other two payments need an item.
            EXPECT_EQ(offer.item, nullptr);
            EXPECT_FALSE(offer.heroCards.empty());
            for (const HeroCardItemSO* card : offer.heroCards) EXPECT_NE(card, nullptr);
            EXPECT_FALSE(offer.adPlacement.empty());
            break;
        case OfferPayment::Advertisement:
            ++ads;
            EXPECT_NE(offer.item, nullptr);
            EXPECT_FALSE(offer.adPlacement.empty());
            break;
        case OfferPayment::Currency:
            EXPECT_NE(offer.item, nullptr);
            EXPECT_GE(offer.cost, 0);
            // The comparison adds 1 when true and 0 when false. An offer priced in energy is valid
            // but counts towards neither total.
            gold += offer.costCurrency == ResourceType::Gold;
            gems += offer.costCurrency == ResourceType::Gem;
            break;
        }
    }
    EXPECT_EQ(cardsOfTheDay, 1);
    EXPECT_GE(ads, 1);
    EXPECT_GE(gold, 1);
    EXPECT_GE(gems, 1);
}

// The week pays in every currency and at least one hero card, so a player who comes back daily
// sees each kind of reward.
TEST_F(ContentRecords, TheDailyWeekHasSevenRewardsOfEveryKind) {
    ASSERT_EQ(db.dailyRewards().size(), 7u);
    std::set<ResourceType> currencies;
    int cards = 0;
    for (const auto& reward : db.dailyRewards()) {
        ASSERT_NE(reward->item.itemSO, nullptr);
        EXPECT_GE(reward->GetItemAmount(), 1);
        EXPECT_FALSE(reward->GetItemIcon().empty()) << reward->item.itemSO->GetName();
        // The cast yields null for an item that is not a currency, and such an item is counted as
        // a card. A new sort of item would land there too.
        if (const auto* currency = dynamic_cast<const ResourceItemSO*>(reward->item.itemSO))
            currencies.insert(currency->resourceType);
        else
            ++cards;
    }
    EXPECT_EQ(currencies, (std::set<ResourceType>{ResourceType::Gold, ResourceType::Gem, ResourceType::Energy}));
    EXPECT_GE(cards, 1);
}

TEST_F(ContentRecords, BattleBoardIsConsistent) {
    const BattleSettings& battle = db.battle();
    ASSERT_FALSE(battle.maps.empty());
    for (const MapSettings& map : battle.maps) {
        ASSERT_GE(map.path.size(), 2u) << map.name;
        // Starting at 1 pairs each point with the one before it. A point repeated in a row has
        // distance 0 and fails.
        for (size_t i = 1; i < map.path.size(); ++i) EXPECT_GT(glm::distance(map.path[i - 1], map.path[i]), 0.01f);
    }
    EXPECT_GE(battle.castle.maxHp, 1);
    EXPECT_FALSE(battle.castle.fullHeartSprite.empty());
    EXPECT_FALSE(battle.castle.emptyHeartSprite.empty());
    EXPECT_GT(battle.damageText.fadeTime, 0.0f);
    // The fade has to fit within the time the text is shown.
    EXPECT_LE(battle.damageText.fadeTime, battle.damageText.showTime);
    EXPECT_GT(db.deathEffect().lifeTime, 0.0f);
    EXPECT_FALSE(battle.environments.empty());
    EXPECT_GT(battle.turret.interval, 0.0f);
    EXPECT_GT(battle.turret.damage, 0.0f);
}

TEST_F(ContentRecords, EveryMissionHasStagesWithGrowingTargetsAndRewardsWithIcons) {
    ASSERT_FALSE(db.missions().empty());
    for (const auto& mission : db.missions()) {
        SCOPED_TRACE(mission->name);
        EXPECT_FALSE(mission->GetDescription().empty());
        // Several stages, each asking for more than the one before.
        ASSERT_GE(mission->rewards.size(), 2u);
        // Starting from 0 forces the first target to be at least 1. Targets of 5, 10 and 10 fail
        // at the third stage, because equal is not enough.
        int previousTarget = 0;
        for (const MissionSO::Reward& stage : mission->rewards) {
            EXPECT_GT(stage.targetProgress, previousTarget);
            previousTarget = stage.targetProgress;
            ASSERT_NE(stage.item.itemSO, nullptr);
            EXPECT_FALSE(stage.item.itemSO->GetIcon().empty());
            EXPECT_GE(stage.item.amount, 1);
        }
    }
    // Every event has its mission, and that mission is one of the listed ones.
    for (const Named<MissionEvent>& event : MISSION_EVENTS) {
        const MissionSO* mission = db.MissionFor(event.value);
        ASSERT_NE(mission, nullptr) << event.name;
        bool listed = false;
        // The listed mission must be the same object, not an equal one. Once found, the flag stays
        // true for the rest of the loop.
        for (const auto& m : db.missions()) listed = listed || m.get() == mission;
        EXPECT_TRUE(listed) << event.name;
    }
}
