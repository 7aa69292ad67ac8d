// The report's JSON: wall-clock figures only where the run measured them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayReport.h"

using game::autoplay::AutoplayReport;

TEST(AutoplayReport, WallClockFiguresAreLeftOutWhereTheRunDidNotMeasureThem) {
    AutoplayReport report;
    report.seed = 7;
    report.levels.push_back({});
    report.levels.back().result = "unfinished";
    // A missing figure loses its key altogether instead of being written as null or zero, so the
    // checks below ask for the key and not for a value.
    nlohmann::json json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["seed"], 7);
    EXPECT_EQ(json["levels"][0]["result"], "unfinished");
    // `json` is not const, and indexing it with an absent key would insert that key as null; these
    // two figures are therefore asked for with `contains` alone.
    EXPECT_FALSE(json.contains("cold_start_seconds"));
    EXPECT_FALSE(json.contains("total_wall_seconds"));

    report.coldStartSeconds = 0.25;
    // Zero must differ from "not set": a writer that skipped zero values would lose this key.
    report.totalWallSeconds = 0.0;  // measured, however short
    json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["cold_start_seconds"], 0.25);
    EXPECT_EQ(json["total_wall_seconds"], 0.0);
}

TEST(AutoplayReport, TheMenuClaimsAreTopLevelIntegers) {
    AutoplayReport report;
    nlohmann::json json = nlohmann::json::parse(report.ToJson());
    for (const char* field : {"daily_claimed", "missions_claimed", "cards_upgraded", "offers_claimed"}) {
        SCOPED_TRACE(field);
        // Stops before the indexing below, which would quietly add a missing key as null.
        ASSERT_TRUE(json.contains(field));
        EXPECT_TRUE(json[field].is_number_integer());
        EXPECT_EQ(json[field], 0);
    }
    // Four different numbers, so two fields swapped in the JSON cannot go unnoticed.
    report.dailyClaimed = 1;
    report.missionsClaimed = 4;
    report.cardsUpgraded = 2;
    report.offersClaimed = 7;
    json = nlohmann::json::parse(report.ToJson());
    EXPECT_EQ(json["daily_claimed"], 1);
    EXPECT_EQ(json["missions_claimed"], 4);
    EXPECT_EQ(json["cards_upgraded"], 2);
    EXPECT_EQ(json["offers_claimed"], 7);
}

TEST(AutoplayReport, DamageByHeroTypeIsAnObjectOfTypeNamesPerLevel) {
    AutoplayReport report;
    report.levels.resize(2);
    // Damage is written with one decimal: 1234.56 comes out as 1234.6, while 80 stays 80.
    report.levels[0].damageByHeroType = {{"Archer", 1234.56}, {"Mage", 80}};
    const nlohmann::json json = nlohmann::json::parse(report.ToJson());
    const nlohmann::json& damage = json["levels"][0]["damage_by_hero_type"];
    ASSERT_TRUE(damage.is_object());
    EXPECT_EQ(damage.size(), 2u);
    EXPECT_DOUBLE_EQ(damage["Archer"].get<double>(), 1234.6);
    EXPECT_DOUBLE_EQ(damage["Mage"].get<double>(), 80);
    EXPECT_TRUE(json["levels"][1]["damage_by_hero_type"].is_object()) << "empty, but there";
    EXPECT_TRUE(json["levels"][1]["damage_by_hero_type"].empty());
}
