// Damage statistics: rows of heroes that come and go, retyping on a merge, the wave's reset, the
// top list, and sums that always add up.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "battle/DamageStatistics.h"
#include "engine/backend/headless/Harness.h"
#include "heroes/HeroStatSO.h"

using namespace game;

namespace {

struct StatsWorld {
    engine::Harness h;
    DamageStatistics* stats = nullptr;
    HeroStatSO archer, mage;

    StatsWorld() {
        h.BuildScene([&](engine::Scene& s) { stats = &s.CreateObject("Stats").AddComponent<DamageStatistics>(); });
    }
    DamageSource Hero(const HeroStatSO& type, int level = 0) {
        DamageSource source = stats->RegisterHero();
        source.heroType = &type;
        source.mergeLevel = static_cast<int8_t>(level);
        stats->UpdateHero(source);
        return source;
    }
    double RowsPlusRetired() const {
        double sum = stats->RetiredDamage();
        for (const auto& row : stats->Heroes()) sum += row.levelDamage;
        return sum;
    }
};

}  // namespace

TEST(DamageStatistics, TopOfTheWaveIsOrderedResetsAtTheNextWaveAndKeepsTheLevelTotals) {
    StatsWorld w;
    std::vector<DamageSource> heroes;
    for (int i = 0; i < 6; ++i) heroes.push_back(w.Hero(i % 2 ? w.mage : w.archer, i % 4));
    const float dealt[] = {5, 40, 0, 25, 60, 10};
    for (size_t i = 0; i < heroes.size(); ++i) w.stats->Record(heroes[i], dealt[i]);
    w.stats->Record(DamageSource{}, 1000);  // not a hero's: not counted

    std::array<int, 4> top{};
    ASSERT_EQ(w.stats->TopWaveHeroes(top), 4);
    EXPECT_EQ(top, (std::array<int, 4>{4, 1, 3, 5}));
    std::array<int, 8> all{};
    EXPECT_EQ(w.stats->TopWaveHeroes(all), 5) << "the hero without damage is left out";
    EXPECT_DOUBLE_EQ(w.stats->TotalDamage(), 140);
    ASSERT_EQ(w.stats->Types().size(), 2u);
    EXPECT_EQ(w.stats->Types()[0].heroType, &w.archer);
    EXPECT_DOUBLE_EQ(w.stats->Types()[0].Total(), 5 + 0 + 60);
    EXPECT_DOUBLE_EQ(w.stats->Types()[0].byMergeLevel[0], 65);
    EXPECT_DOUBLE_EQ(w.stats->Types()[1].byMergeLevel[1], 40 + 10);
    EXPECT_DOUBLE_EQ(w.stats->Types()[1].byMergeLevel[3], 25);

    w.stats->OnWaveStarted();
    EXPECT_EQ(w.stats->TopWaveHeroes(top), 0);
    w.stats->Record(heroes[0], 7);
    EXPECT_EQ(w.stats->TopWaveHeroes(top), 1);
    EXPECT_DOUBLE_EQ(w.stats->Heroes()[0].waveDamage, 7);
    EXPECT_DOUBLE_EQ(w.stats->Heroes()[0].levelDamage, 12);
    EXPECT_DOUBLE_EQ(w.RowsPlusRetired(), w.stats->TotalDamage());
}

TEST(DamageStatistics, AMergeRetypesTheRowAndAFullTableReusesTheLeastDamagingFreedRow) {
    StatsWorld w;
    DamageSource first = w.Hero(w.archer);
    w.stats->Record(first, 10);
    // A merge: the hero becomes a mage at level 1; later hits count for the mage, earlier ones stay.
    first.heroType = &w.mage;
    first.mergeLevel = 1;
    w.stats->UpdateHero(first);
    w.stats->Record(first, 4);
    EXPECT_EQ(w.stats->Heroes()[0].heroType, &w.mage);
    EXPECT_EQ(w.stats->Heroes()[0].mergeLevel, 1);
    EXPECT_DOUBLE_EQ(w.stats->Types()[0].Total(), 10);
    EXPECT_DOUBLE_EQ(w.stats->Types()[1].byMergeLevel[1], 4);

    // Fill the table; free two rows, the less damaging one is taken first.
    std::vector<DamageSource> rest;
    for (int i = 1; i < DamageStatistics::MAX_HEROES; ++i) rest.push_back(w.Hero(w.archer));
    w.stats->Record(rest[5], 3);
    w.stats->ReleaseHero(first);
    w.stats->ReleaseHero(rest[5]);
    const DamageSource newcomer = w.Hero(w.archer);
    EXPECT_EQ(newcomer.heroSlot, rest[5].heroSlot);
    EXPECT_NE(newcomer.generation, rest[5].generation);
    EXPECT_DOUBLE_EQ(w.stats->RetiredDamage(), 3);
    // A bullet of the hero that held the row lands late: it counts, but not for the newcomer.
    w.stats->Record(rest[5], 2);
    EXPECT_DOUBLE_EQ(w.stats->Heroes()[static_cast<size_t>(newcomer.heroSlot)].levelDamage, 0);
    EXPECT_DOUBLE_EQ(w.RowsPlusRetired(), w.stats->TotalDamage());

    // No room left at all: the hero still counts for its type and the level.
    w.Hero(w.archer);
    const DamageSource homeless = w.Hero(w.archer);
    EXPECT_EQ(homeless.heroSlot, DamageSource::NO_HERO);
    w.stats->Record(homeless, 6);
    EXPECT_DOUBLE_EQ(w.stats->TotalDamage(), 10 + 4 + 3 + 2 + 6);
    EXPECT_DOUBLE_EQ(w.RowsPlusRetired(), w.stats->TotalDamage());
}
