// Content files: every fault is reported with file and field, and loading goes on.
#include <gtest/gtest.h>

#include "content/database/ContentReader.h"

using namespace game;

// Each getter call below meets at most one fault, appends its message to the shared vector and
// still returns a usable value. The expected strings therefore follow the order of the calls, so
// moving a call means moving its message too.
TEST(ContentReaderTest, ReportsFileAndFieldForEachFault) {
    std::vector<std::string> errors;
    ContentReader r("levels.json", errors);
    ASSERT_TRUE(r.LoadText(R"({"waves":[{"spawnGap":-1,"count":"3"},{"health":0}],"name":"","tint":"#12345"})"));
    const auto& waves = r.Array(r.root(), "", "waves", true, 1);
    // A number below the minimum comes back as the minimum, not as the default: -1 with default 1
    // and minimum 0 gives 0.
    EXPECT_EQ(r.Float(waves[0], "waves[0]", "spawnGap", 1.0f, 0.0f), 0.0f);
    // Passing nullopt makes the field required. The quoted "3" is not converted to a number, and
    // the minimum 1 is returned in its place.
    EXPECT_EQ(r.Int(waves[0], "waves[0]", "count", std::nullopt, 1), 1);
    EXPECT_EQ(r.Float(waves[1], "waves[1]", "health", std::nullopt, 0.001f), 0.001f);
    EXPECT_EQ(r.Int(waves[1], "waves[1]", "count", std::nullopt, 1), 1);
    r.String(r.root(), "", "name", std::nullopt);
    r.Color(r.root(), "", "tint", glm::vec4(1));
    // The field is absent, so one missing-field message is expected and none about the minimum of
    // two elements.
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
    // Comparing whole vectors also fails on an extra, repeated or reordered message.
    EXPECT_EQ(errors, expected);
}

TEST(ContentReaderTest, ReadsColoursAndVectorsAndRejectsBadText) {
    std::vector<std::string> errors;
    ContentReader r("looks.json", errors);
    ASSERT_TRUE(r.LoadText(R"({"a":"#FF000080","b":[0,0.5,1],"p":[1,2,3]})"));
    // Each pair of hex digits is divided by 255: FF gives 1, and 80 is 128, which gives an alpha
    // of about 0.502.
    EXPECT_EQ(r.Color(r.root(), "", "a", std::nullopt), glm::vec4(1, 0, 0, 128 / 255.0f));
    // An array of three numbers is taken as already scaled components, and the alpha it leaves out
    // becomes 1.
    EXPECT_EQ(r.Color(r.root(), "", "b", std::nullopt), glm::vec4(0, 0.5f, 1, 1));
    EXPECT_EQ(r.Vec3(r.root(), "", "p", std::nullopt), glm::vec3(1, 2, 3));
    EXPECT_TRUE(errors.empty());
    ContentReader bad("bad.json", errors);
    EXPECT_FALSE(bad.LoadText("{oops"));
    // Both readers write to the same vector, so a count of one holds only because the first left
    // it empty. The assertion also guards the index below.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the parser's own wording
    // after the prefix is left open.
    EXPECT_EQ(errors[0].rfind("bad.json: not valid JSON: ", 0), 0u);
}

TEST(ContentReaderTest, ReportsEveryMemberNoReaderAskedFor) {
    std::vector<std::string> errors;
    ContentReader r("heroes.json", errors);
    ASSERT_TRUE(r.LoadText(R"({"heroes":[{"name":"A","speeed":2,"look":{"shape":"Box","colour":"#fff"}},
                                         {"name":"B","card":{"icon":"x"},"notes":null}],
                               "extra":{"deep":{"deeper":1}},"flag":true,"kind":"Box"})"));
    constexpr Named<int> SHAPES[] = {{"Box", 1}, {"Sphere", 2}};
    const auto& heroes = r.Array(r.root(), "", "heroes", true);
    // The callback gets each element with its path, such as heroes[0]. Nested reads must extend
    // that path, or their messages would name the wrong place.
    r.ForEachObject(heroes, "heroes", [&](const engine::JsonValue& hero, const std::string& at) {
        r.String(hero, at, "name", std::nullopt);
        // The second hero has no look, so the check keeps Object from being called on a missing
        // field.
        if (const engine::JsonValue* look = r.Has(hero, "look") ? r.Object(hero, at, "look") : nullptr) {
            EXPECT_EQ(r.Choice(*look, at + ".look", "shape", SHAPES, "shape"), 1);
        }
    });
    EXPECT_TRUE(r.Has(r.root(), "flag"));  // asking whether it is there counts as reading it
    EXPECT_FALSE(r.Has(r.root(), "missing"));
    EXPECT_EQ(r.Choice(r.root(), "", "kind", SHAPES, "shape"), 1);
    EXPECT_TRUE(errors.empty());
    // This must come after all the reads, because it reports whatever has not been asked for by
    // then. The empty list just above shows that unknown fields stay silent until this call.
    r.ReportUnread();
    // In file order; an object nobody read from is one unknown field, not a list of its members.
    const std::vector<std::string> expected = {
        "heroes.json: heroes[0].speeed: unknown field",
        "heroes.json: heroes[0].look.colour: unknown field",
        "heroes.json: heroes[1].card: unknown field",
        "heroes.json: heroes[1].notes: unknown field",
        "heroes.json: extra: unknown field",
    };
    EXPECT_EQ(errors, expected);
}

// There are two message forms. A number too large for its type is quoted as the file spells it,
// such as 1e39, which is above the float maximum of about 3.4e38. One that fits but breaks the
// limits, such as 250, is shown after "got".
TEST(ContentReaderTest, OutOfRangeNumbersAreShownAsWritten) {
    const struct {
        const char* number;
        bool integer;
        std::string error;
    } cases[] = {
        {"99999999999", true, "levels.json: levels[2].reward: 99999999999 is out of range (must be at least 1)"},
        {"18446744073709551615", true,
         "levels.json: levels[2].reward: 18446744073709551615 is out of range (must be at least 1)"},
        {"123456789012345678901234", true,
         "levels.json: levels[2].reward: 123456789012345678901234 is out of range (must be at least 1)"},
        {"-99999999999999999999", true,
         "levels.json: levels[2].reward: -99999999999999999999 is out of range (must be at least 1)"},
        {"0", true, "levels.json: levels[2].reward: must be at least 1 (got 0)"},
        {"1.5", true, "levels.json: levels[2].reward: expected an integer"},
        {"1e39", false, "levels.json: levels[2].reward: 1e39 is out of range (must be in [0, 100])"},
        {"-1E+40", false, "levels.json: levels[2].reward: -1E+40 is out of range (must be in [0, 100])"},
        {"100.25", false, "levels.json: levels[2].reward: must be in [0, 100] (got 100.25)"},
        {"250", false, "levels.json: levels[2].reward: must be in [0, 100] (got 250)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        std::vector<std::string> errors;
        ContentReader r("levels.json", errors);
        // The level before has a reward of its own, 1.0, so a message that quoted the first reward
        // in the text instead of the one at index 2 would fail.
        const std::string text = std::string(R"({"levels":[{},{"reward":1.0},{"name":"x","reward":)") + c.number + "}]}";
        ASSERT_TRUE(r.LoadText(text));
        const engine::JsonValue& level = r.root()["levels"][2];
        if (c.integer)
            r.Int(level, "levels[2]", "reward", std::nullopt, 1);
        else
            r.Float(level, "levels[2]", "reward", std::nullopt, 0.0f, 100.0f);
        // The errors vector is new for each case, so exactly one message must result.
        EXPECT_EQ(errors, std::vector<std::string>{c.error});
    }
}
