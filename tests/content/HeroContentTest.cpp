// The shipped hero types: every record is complete and consistent, its templates build the hero
// the battle expects, and together the types cover every special attack kind, targeting rule and
// footprint.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "content/database/ContentDatabase.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/MeshFilter.h"
#include "heroes/DraggableObject.h"
#include "heroes/HeroAttackController.h"
#include "heroes/HeroBullet.h"
#include "heroes/HeroMergeController.h"
#include "heroes/HeroMissile.h"
#include "heroes/HeroOrientationController.h"
#include "heroes/HeroSpecialAttack.h"
#include "heroes/MergeLevelIndicator.h"
#include "heroes/TargetChaserBullet.h"
#include "tests/common/ScopedDataDirectory.h"
#include "tests/common/TestContent.h"

using namespace game;

namespace {

const ContentDatabase& Shipped() { return gk::test::ShippedContent(); }

}  // namespace

// Much of this test compares addresses: card and stats must point at each other, and the recipes
// at templates in the same record. A link into another hero's record would fail even if the values
// were equal.
TEST(HeroContent, EveryRecordIsCompleteAndLinked) {
    const ContentDatabase& db = Shipped();
    ASSERT_GE(db.heroes().size(), 10u);
    ASSERT_EQ(db.heroDatabase().heroList.size(), db.heroes().size());
    std::set<std::string> symbols;
    bool anyUnlocked = false;
    // The loop runs by index to pair each record with the roster entry at the same position. The
    // size check above keeps that index valid in both lists.
    for (size_t i = 0; i < db.heroes().size(); ++i) {
        const HeroKind& k = *db.heroes()[i];
        SCOPED_TRACE(k.name);
        const HeroStatSO& stat = k.stat;
        EXPECT_EQ(db.heroDatabase().heroList[i], &stat);  // roster order is file order
        // A name leads to one record, so if two heroes shared a name, at least one of them would
        // fail here.
        EXPECT_EQ(db.FindHero(k.name), &k);
        EXPECT_EQ(stat.name, k.name);
        EXPECT_EQ(stat.heroCardSO, &k.card);
        EXPECT_EQ(k.card.statSO, &stat);
        EXPECT_EQ(k.card.heroName, k.name);
        EXPECT_FALSE(k.card.heroIcon.empty());
        EXPECT_FALSE(k.card.specialAttackIcon.empty());
        ASSERT_FALSE(k.card.totalCardAmount.empty());
        for (int amount : k.card.totalCardAmount) EXPECT_GT(amount, 0);
        ASSERT_FALSE(k.card.upgradeGoldCost.empty());
        for (int cost : k.card.upgradeGoldCost) EXPECT_GE(cost, 0);
        // One unlocked card anywhere in the roster is enough, so the flag is gathered here and
        // checked after the loop.
        anyUnlocked |= k.card.unlockState;

        EXPECT_GT(stat.GetDamage(), 0.0f);
        // Rejects infinity and NaN, which a division by zero could produce and an ordinary
        // greater-than-zero check would partly let through.
        EXPECT_TRUE(std::isfinite(stat.GetAttackCooldown(0)));
        // Merging makes a hero no weaker and no slower.
        EXPECT_GE(stat.GetDamage(stat.heroGridSize, HeroMergeController::MAX_MERGE_LEVEL), stat.GetDamage());
        // A shorter cooldown means faster attacks, hence the reversed comparison. Equal values
        // pass, so a hero need not speed up by merging.
        EXPECT_LE(stat.GetAttackCooldown(HeroMergeController::MAX_MERGE_LEVEL), stat.GetAttackCooldown(0));
        EXPECT_GT(stat.GetSpecialAttackCooldown(stat.heroGridSize), 0.0f);
        EXPECT_EQ(stat.bulletColor, k.look.color);
        // The projectile is not a free choice: it has to be the one ProjectileOf gives for the
        // special attack.
        EXPECT_EQ(k.projectile, ProjectileOf(k.special));

        EXPECT_EQ(stat.heroTemplate, &k.heroTemplate);
        EXPECT_EQ(stat.specialAttackTemplate, &k.specialTemplate);
        EXPECT_EQ(stat.bulletRecipe.poolableTemplate, &k.bulletTemplate);
        EXPECT_EQ(k.effectRecipe.poolableTemplate, &k.effectTemplate);
        EXPECT_GE(stat.bulletRecipe.startingPoolSize, 1);

        EXPECT_FALSE(k.look.symbol.empty());
        EXPECT_TRUE(symbols.insert(k.look.symbol).second) << "symbol shared: " << k.look.symbol;
    }
    EXPECT_TRUE(anyUnlocked) << "a new player needs at least one hero";
}

// Gathers the values in use into sets, where repeats collapse, and then checks how many distinct
// ones remain. Removing the only hero with some value fails the test, and a hero with a new value
// needs the numbers below changed.
TEST(HeroContent, TypesCoverEveryKindRuleAndFootprint) {
    const ContentDatabase& db = Shipped();
    std::set<SpecialAttackKind> kinds;
    std::set<TargetingType> rules;
    std::set<std::pair<int, int>> footprints;
    std::set<ProjectileKind> projectiles;
    for (const auto& k : db.heroes()) {
        kinds.insert(k->special);
        rules.insert(k->stat.targetingType);
        // Pairs have the ordering a set needs. Width and depth stay apart, so 2 by 1 and 1 by 2
        // count as two footprints.
        footprints.insert({k->stat.heroGridSize.x, k->stat.heroGridSize.y});
        projectiles.insert(k->projectile);
    }
    EXPECT_EQ(kinds.size(), 9u);
    EXPECT_EQ(rules.size(), 3u);
    EXPECT_EQ(footprints, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(projectiles.size(), 3u);
}

// The templates are instantiated while the scene is being built, one frame is then stepped, and
// only after that are the logs read, so errors from either stage fail the test.
TEST(HeroContent, TemplatesBuildTheHeroTheBattleExpects) {
    const ContentDatabase& db = Shipped();
    gk::test::ScopedDataDirectory dir;
    engine::Harness h;
    h.BuildScene([&](engine::Scene& s) {
        engine::Transform* holder = &s.CreateObject("Holder").transform();
        // The quaternion constructor takes w first, so these values are the identity, meaning no
        // rotation.
        const glm::quat none(1, 0, 0, 0);
        for (const auto& kp : db.heroes()) {
            const HeroKind& k = *kp;
            SCOPED_TRACE(k.name);
            engine::GameObject& hero = engine::Instantiate(k.heroTemplate, {0, 0, 0}, none, holder);
            const DraggableObject* draggable = hero.GetComponent<DraggableObject>();
            // A failed assertion leaves only the scene-building lambda. The step and the log
            // checks after it still run.
            ASSERT_NE(draggable, nullptr);
            EXPECT_EQ(draggable->gridSize, k.stat.heroGridSize);
            const HeroAttackController* attack = hero.GetComponent<HeroAttackController>();
            ASSERT_NE(attack, nullptr);
            EXPECT_EQ(attack->statSO, &k.stat);
            EXPECT_NE(hero.GetComponent<HeroMergeController>(), nullptr);
            EXPECT_NE(hero.GetComponent<HeroOrientationController>(), nullptr);
            EXPECT_NE(hero.GetComponent<engine::Collider>(), nullptr);
            EXPECT_NE(hero.GetComponentInChildren<MergeLevelIndicator>(true), nullptr);
            EXPECT_NE(hero.GetComponentInChildren<engine::MeshFilter>(true), nullptr);
            EXPECT_EQ(hero.layer(), 2);  // drags ray through heroes

            engine::GameObject& bullet = engine::Instantiate(k.bulletTemplate, {0, 0, 0}, none, holder);
            EXPECT_NE(bullet.GetComponent<HeroBullet>(), nullptr);
            // The special attack is placed under the hero, while the bullet and the effect go
            // under the shared holder.
            engine::GameObject& special = engine::Instantiate(k.specialTemplate, {0, 0, 0}, none, &hero.transform());
            EXPECT_NE(special.GetComponent<HeroSpecialAttack>(), nullptr);
            engine::GameObject& effect = engine::Instantiate(k.effectTemplate, {0, 0, 0}, none, holder);
            // The effect needs a component that matches its projectile. For a homing bullet
            // nothing further is asked than that its template can be instantiated.
            switch (k.projectile) {
                case ProjectileKind::LobbedMissile: EXPECT_NE(effect.GetComponent<HeroMissile>(), nullptr); break;
                case ProjectileKind::Chaser: EXPECT_NE(effect.GetComponent<TargetChaserBullet>(), nullptr); break;
                case ProjectileKind::HomingBullet: break;
            }
        }
    });
    h.Step();
    for (const engine::LogLine& line : h.logs())
        EXPECT_NE(line.type, engine::LogType::Error) << line.text;
    // Exceptions have a log type of their own, which the loop above does not look for.
    EXPECT_FALSE(h.HasLog(engine::LogType::Exception, ""));
}
