// Content files: every fault is reported with file and field, and loading goes on.
#include <gtest/gtest.h>

#include "content/database/ContentReader.h"

using namespace game;

TEST(ContentReaderTest, ReportsFileAndFieldForEachFault) {
    std::vector<std::string> errors;
    ContentReader r("levels.json", errors);
    ASSERT_TRUE(r.LoadText(R"({"waves":[{"spawnGap":-1,"count":"3"},{"health":0}],"name":"","tint":"#12345"})"));
    const auto& waves = r.Array(r.root(), "", "waves", true, 1);
    EXPECT_EQ(r.Float(waves[0], "waves[0]", "spawnGap", 1.0f, 0.0f), 0.0f);
    EXPECT_EQ(r.Int(waves[0], "waves[0]", "count", std::nullopt, 1), 1);
    EXPECT_EQ(r.Float(waves[1], "waves[1]", "health", std::nullopt, 0.001f), 0.001f);
    EXPECT_EQ(r.Int(waves[1], "waves[1]", "count", std::nullopt, 1), 1);
    r.String(r.root(), "", "name", std::nullopt);
    r.Color(r.root(), "", "tint", glm::vec4(1));
    r.Array(r.root(), "", "paths", true, 2);
    const std::vector<std::string> expected = {
        "levels.json: waves[0].spawnGap: must be at least 0 (got -1)",
        "levels.json: waves[0].count: expected an integer",
        "levels.json: waves[1].health: must be at least 0.001 (got 0)",
        "levels.json: waves[1].count: missing required field",
        "levels.json: name: must not be empty",
        "levels.json: tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\" (got \"#12345\")",
        "levels.json: paths: missing required field",
    };
    EXPECT_EQ(errors, expected);
}

TEST(ContentReaderTest, ReadsColoursAndVectorsAndRejectsBadText) {
    std::vector<std::string> errors;
    ContentReader r("looks.json", errors);
    ASSERT_TRUE(r.LoadText(R"({"a":"#FF000080","b":[0,0.5,1],"p":[1,2,3]})"));
    EXPECT_EQ(r.Color(r.root(), "", "a", std::nullopt), glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(r.Color(r.root(), "", "b", std::nullopt), glm::vec4(0, 0.5f, 1, 1));
    EXPECT_EQ(r.Vec3(r.root(), "", "p", std::nullopt), glm::vec3(1, 2, 3));
    EXPECT_TRUE(errors.empty());
    ContentReader bad("bad.json", errors);
    EXPECT_FALSE(bad.LoadText("{oops"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("bad.json: not valid JSON: ", 0), 0u);
}
