// Record JSON: member order and forms, exact number round trips, lenient members, strict types.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/OrderedMap.h"
#include "engine/Random.h"

using engine::RecordFromText;
using engine::RecordToText;

namespace {

// Converts sample records to JSON text and back, checking the exact text, the exact values and the
// exact error messages. The records below are described once by field macros, and both directions
// work from that description. Most checks start from a default-constructed record, so a member
// that was skipped can be told from one that was read. Number tests compare bit patterns where
// plain equality would hide a difference, and a listener on the log catches the warnings raised
// while writing. The last test covers the insertion-ordered map on its own.
enum class Kind : uint8_t { Base = 0, Elite = 1, Boss = 2 };

struct Entry {
    int value = 0;
    std::string key;
    bool operator==(const Entry&) const = default;
};
// The order given here is the order in the text, so value is written before key.
GK_JSON_FIELDS(Entry, value, key)

struct Versioned {
    int version = 1;
    bool operator==(const Versioned&) const = default;
};
GK_JSON_FIELDS(Versioned, version)

struct Sample : Versioned {
    // Several defaults differ from zero, so a member that was reset to zero can be told from one
    // that kept its default.
    int count = 7;
    bool flag = false;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string name = "default";
    Kind kind = Kind::Base;
    int64_t big = 0;
    std::vector<Entry> data;
    std::vector<std::vector<float>> grid;
    std::vector<bool> switches;
    std::array<int, 3> triple{};
    glm::vec3 position{0, 0, 0};
    glm::ivec3 cell{0, 0, 0};
    // Written as null when empty, and null reads back as empty, whereas name, count and position
    // refuse a null.
    std::optional<int> maybe;
    bool operator==(const Sample&) const = default;
};
GK_JSON_FIELDS_DERIVED(Sample, Versioned, count, flag, ratio, precise, name, kind, big, data, grid, switches, triple,
                       position, cell, maybe)

// A nested record inside a class template, as a typed key-value table declares it.
template <class T>
struct Table {
    struct DataPair {
        T value{};
        std::string key;
        bool operator==(const DataPair&) const = default;
        // Stands inside the struct because at namespace scope DataPair can be named only for one
        // given T at a time.
        GK_JSON_MEMBER_FIELDS(DataPair, value, key)
    };
    struct SerializedData {
        std::vector<DataPair> data;
        GK_JSON_MEMBER_FIELDS(SerializedData, data)
    };
};

// Wide enough to stretch the macro far beyond an ordinary record. The test sets the first, a
// middle and the last field, so a dropped or swapped end would show.
struct Wide {
    int f01 = 0, f02 = 0, f03 = 0, f04 = 0, f05 = 0, f06 = 0, f07 = 0, f08 = 0, f09 = 0, f10 = 0, f11 = 0, f12 = 0,
        f13 = 0, f14 = 0, f15 = 0, f16 = 0, f17 = 0, f18 = 0, f19 = 0, f20 = 0, f21 = 0, f22 = 0, f23 = 0, f24 = 0,
        f25 = 0, f26 = 0;
};
GK_JSON_FIELDS(Wide, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19,
               f20, f21, f22, f23, f24, f25, f26)

struct Empty {};
GK_JSON_FIELDS(Empty)

// Collects warnings while it lives, with the standard-error sink quiet.
class WarningRecorder {
public:
    WarningRecorder() {
        engine::Log::SetStderrEnabled(false);
        // The listener holds this pointer, so the recorder must stay at one address until the
        // destructor removes it; the mutex member already rules out copying.
        token_ = engine::Log::AddListener([this](engine::LogType type, std::string_view message, bool) {
            if (type != engine::LogType::Warning) return;
            std::lock_guard lock(mutex_);
            // The message is only a view, so its text is copied before the call returns.
            warnings_.emplace_back(message);
        });
    }
    ~WarningRecorder() {
        // Comes before the members are destroyed, as a later message would otherwise be stored in
        // a vector that is gone.
        engine::Log::RemoveListener(token_);
        engine::Log::SetStderrEnabled(true);
    }
    std::vector<std::string> warnings() {
        // The copy for the caller is made while the lock is held, so a message logged from another
        // thread cannot change the list halfway.
        std::lock_guard lock(mutex_);
        return warnings_;
    }

private:
    uint64_t token_ = 0;
    std::mutex mutex_;
    std::vector<std::string> warnings_;
};

// Writes the record and reads the text into a default-constructed one, so a member lost on the way
// shows up with its default. A failed read is recorded as a test failure, but the copy is returned
// all the same.
template <class T>
T Reread(const T& record) {
    T copy{};
    std::string error;
    EXPECT_TRUE(RecordFromText(RecordToText(record), copy, error)) << error;
    return copy;
}

}  // namespace

TEST(Json, WritesMembersCompactInDeclarationOrderBaseFirst) {
    Sample sample;
    sample.version = 2;
    // Must come out as 0.1 and not as 0.10000000149011612, which is what the float shows once
    // widened to double.
    sample.ratio = 0.1f;
    sample.kind = Kind::Boss;
    sample.data = {{4, "a"}};
    sample.grid = {{1.5f}, {}};
    sample.switches = {true, false};
    sample.triple = {1, 2, 3};
    // Whole floats keep a decimal point in the text, as 1.0, while the integer vector below is
    // written without one. Both become objects with x, y and z, unlike the plain list used for the
    // array.
    sample.position = {1.0f, -2.5f, 0.1f};
    sample.cell = {3, 0, -1};

    EXPECT_EQ(RecordToText(sample),
              R"({"version":2,"count":7,"flag":false,"ratio":0.1,"precise":0.25,"name":"default","kind":2,"big":0,)"
              R"("data":[{"value":4,"key":"a"}],"grid":[[1.5],[]],"switches":[true,false],"triple":[1,2,3],)"
              R"("position":{"x":1.0,"y":-2.5,"z":0.1},"cell":{"x":3,"y":0,"z":-1},"maybe":null})");
    EXPECT_EQ(RecordToText(Empty{}), "{}");
}

TEST(Json, TableRecordsHaveTheValueThenKeyForm) {
    Table<bool>::SerializedData bools;
    bools.data = {{true, "K"}};
    EXPECT_EQ(RecordToText(bools), R"({"data":[{"value":true,"key":"K"}]})");

    Table<int>::SerializedData ints;
    std::string error;
    // The second pair has no value member and so keeps the 0 of its initializer.
    ASSERT_TRUE(RecordFromText(R"({"data":[{"value":5,"key":"gold"},{"key":"gem"}]})", ints, error)) << error;
    ASSERT_EQ(ints.data.size(), 2u);
    EXPECT_EQ(ints.data[0], (Table<int>::DataPair{5, "gold"}));
    EXPECT_EQ(ints.data[1], (Table<int>::DataPair{0, "gem"}));
}

TEST(Json, RoundTripKeepsEveryFieldExactly) {
    Sample sample;
    sample.version = -3;
    sample.count = std::numeric_limits<int>::min();
    sample.flag = true;
    sample.ratio = 1e-30f;
    sample.precise = 0.1;
    sample.name = "naïve \"quoted\" \\ line\nbreak";
    sample.kind = Kind::Elite;
    // Lies far beyond 2^53, so it would not survive a detour through double.
    sample.big = std::numeric_limits<int64_t>::max();
    sample.data = {{1, "one"}, {-2, ""}, {std::numeric_limits<int>::max(), "max"}};
    // Covers the largest, the smallest normal and the smallest subnormal float as well as negative
    // zero. The empty last row must come back as an empty row and not vanish.
    sample.grid = {{0.1f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()},
                   {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), -0.0f},
                   {}};
    sample.switches = {false, true, true};
    sample.triple = {-1, 0, 1};
    sample.position = {0.1f, 1e-30f, 3.4028235e38f};
    sample.cell = {-7, 8, 2147483647};
    sample.maybe = 42;

    const Sample copy = Reread(sample);

    // Comparing member by member makes a failure name its member; the comparison of whole records
    // at the end also catches a member that was added to Sample but not here.
    EXPECT_EQ(copy.version, sample.version);
    EXPECT_EQ(copy.count, sample.count);
    EXPECT_EQ(copy.flag, sample.flag);
    EXPECT_EQ(copy.ratio, sample.ratio);
    EXPECT_EQ(copy.precise, sample.precise);
    EXPECT_EQ(copy.name, sample.name);
    EXPECT_EQ(copy.kind, sample.kind);
    EXPECT_EQ(copy.big, sample.big);
    EXPECT_EQ(copy.data, sample.data);
    EXPECT_EQ(copy.grid, sample.grid);
    // Equality treats -0.0 and 0.0 as the same, so the comparison above cannot notice a lost sign.
    EXPECT_TRUE(std::signbit(copy.grid[1][2]));
    EXPECT_EQ(copy.switches, sample.switches);
    EXPECT_EQ(copy.triple, sample.triple);
    EXPECT_EQ(copy.position, sample.position);
    EXPECT_EQ(copy.cell, sample.cell);
    EXPECT_EQ(copy.maybe, sample.maybe);
    EXPECT_EQ(copy, sample);
}

TEST(Json, EveryFiniteFloatAndDoubleReadsBackBitForBit) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    engine::Pcg32 bits(2024, 7);
    struct Numbers {
        std::vector<float> floats;
        std::vector<double> doubles;
    } numbers;
    while (numbers.floats.size() < 20000) {
        // Random bits rather than random values give every exponent a chance, subnormals included.
        // NaN and the infinities are dropped because JSON has no form for them.
        const float f = std::bit_cast<float>(bits.Next());
        if (std::isfinite(f)) numbers.floats.push_back(f);
    }
    while (numbers.doubles.size() < 20000) {
        // Two 32-bit draws make one double. The first is widened before the shift, as shifting a
        // 32-bit value by 32 is undefined.
        const double d = std::bit_cast<double>((uint64_t{bits.Next()} << 32) | bits.Next());
        if (std::isfinite(d)) numbers.doubles.push_back(d);
    }
    numbers.doubles.insert(numbers.doubles.end(), {0.1, 1e-300, std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::denorm_min(), std::numbers::pi});

    engine::JsonValue floats, doubles;
    engine::ToJson(floats, numbers.floats);
    engine::ToJson(doubles, numbers.doubles);
    std::vector<float> floatsBack;
    std::vector<double> doublesBack;
    std::string error;
    // The text is a bare array: reading works for a vector at the top level, without a record
    // around it.
    ASSERT_TRUE(RecordFromText(engine::DumpJson(floats), floatsBack, error)) << error;
    ASSERT_TRUE(RecordFromText(engine::DumpJson(doubles), doublesBack, error)) << error;

    ASSERT_EQ(floatsBack.size(), numbers.floats.size());
    for (size_t i = 0; i < floatsBack.size(); ++i) {
        // Compares bits so that the sign of zero counts, and stops at the first mismatch instead
        // of listing thousands.
        ASSERT_EQ(std::bit_cast<uint32_t>(floatsBack[i]), std::bit_cast<uint32_t>(numbers.floats[i]))
            << numbers.floats[i];
    }
    ASSERT_EQ(doublesBack.size(), numbers.doubles.size());
    for (size_t i = 0; i < doublesBack.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(doublesBack[i]), std::bit_cast<uint64_t>(numbers.doubles[i]))
            << numbers.doubles[i];
    }
}

TEST(Json, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    Sample sample;
    std::string error;
    ASSERT_TRUE(RecordFromText(R"({"count":3,"unknown":[1,{"deep":true}],"data":[{"key":"a","extra":1}],)"
                               R"("position":{"y":2},"triple":[9]})",
                               sample, error))
        << error;

    // Each gap is filled from the defaults: the entry without a value gets 0, the position given
    // only y keeps x and z, and the single triple element goes into the first slot.
    Sample expected;
    expected.count = 3;
    expected.data = {{0, "a"}};
    expected.position = {0, 2, 0};
    expected.triple = {9, 0, 0};
    EXPECT_EQ(sample, expected);
}

TEST(Json, IntegralNumbersInFloatFormAreIntegers) {
    Sample sample;
    std::string error;
    // 3.0 has no fraction and so passes as an int. The second number is -2^53, which a double
    // holds exactly. In the other direction, a plain 2 is accepted for a float.
    ASSERT_TRUE(RecordFromText(R"({"count":3.0,"big":-9007199254740992.0,"ratio":2})", sample, error)) << error;
    EXPECT_EQ(sample.count, 3);
    EXPECT_EQ(sample.big, -9007199254740992);
    EXPECT_EQ(sample.ratio, 2.0f);
}

TEST(Json, MalformedInputFailsNamingTheMember) {
    struct Case {
        std::string text;
        std::string error;  // exact, or a prefix when it ends in "..."
    };
    // The object is level 1 and its first 8 characters precede the brackets. The 64th bracket
    // would open level 65, and it stands at column 8 + 64 = 72, the column named in the expected
    // error.
    const std::string tooDeep = R"({"grid":)" + std::string(65, '[') + std::string(65, ']') + "}";
    // Errors found after parsing start with the path to the value: members are joined by dots and
    // elements counted from 0, so data[2].value is the value of the third entry. Range rows lie
    // just outside a limit where they can, such as 2147483648 for an int and 256 for the enum's
    // uint8_t.
    const std::vector<Case> cases = {
        {"not json", "parse error at line 1, column 2: ..."},
        {"", "parse error at line 1, column 1: ..."},
        {R"({"count":1)", "parse error at line 1, column 11: ..."},
        {"[1]", "expected object"},
        {R"({"count":"3"})", "count: expected integer"},
        {R"({"count":1.5})", "count: expected integer"},
        {R"({"count":2147483648})", "count: integer out of range [-2147483648, 2147483647]"},
        {R"({"count":-2147483649})", "count: integer out of range [-2147483648, 2147483647]"},
        {R"({"count":3e10})", "count: integer out of range [-2147483648, 2147483647]"},
        {R"({"kind":256})", "kind: integer out of range [0, 255]"},
        {R"({"kind":-1})", "kind: integer out of range [0, 255]"},
        {R"({"big":9223372036854775808})", "big: integer out of range [-9223372036854775808, 9223372036854775807]"},
        {R"({"flag":1})", "flag: expected boolean"},
        {R"({"ratio":"0.5"})", "ratio: expected number"},
        {R"({"ratio":1e39})", "ratio: number out of range for float"},
        {R"({"precise":1e400})", "number overflow parsing '1e400'"},
        {R"({"name":5})", "name: expected string"},
        {R"({"name":null})", "name: expected string"},  // null is a value of the wrong type, not a gap
        {R"({"count":null})", "count: expected integer"},
        {R"({"position":null})", "position: expected object"},
        {R"({"data":{}})", "data: expected array"},
        {R"({"data":[{"value":1},{"value":2},{"value":"x"}]})", "data[2].value: expected integer"},
        {R"({"data":[{"value":1},7]})", "data[1]: expected object"},
        {R"({"grid":[[1],[2,"a"]]})", "grid[1][1]: expected number"},
        {R"({"switches":[true,null]})", "switches[1]: expected boolean"},
        {R"({"triple":[1,2,3,4]})", "triple: expected at most 3 elements"},
        {R"({"position":[1,2,3]})", "position: expected object"},
        {R"({"position":{"x":"a"}})", "position.x: expected number"},
        {R"({"cell":{"z":0.5}})", "cell.z: expected integer"},
        {R"({"maybe":"x"})", "maybe: expected integer"},
        {tooDeep, "parse error at line 1, column 72: nesting deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        Sample sample;
        // Neither the default 7 nor a number used in the texts, so both a reset and a partial
        // write would be noticed.
        sample.count = 99;
        std::string error;
        EXPECT_FALSE(RecordFromText(c.text, sample, error)) << c.text;
        if (c.error.ends_with("...")) {
            // Only the part before the dots is compared, which pins the reported position but not
            // the wording after it.
            EXPECT_TRUE(error.starts_with(c.error.substr(0, c.error.size() - 3))) << c.text << " -> " << error;
        } else {
            EXPECT_EQ(error, c.error) << c.text;
        }
        EXPECT_EQ(sample.count, 99) << "a failed read must leave the record alone: " << c.text;
    }
}

TEST(Json, NestingIsBoundedAtSixtyFourLevels) {
    // nested(2) gives [[]], so the argument is the depth reached.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    engine::JsonValue value;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(nested(64), value, error)) << error;
    EXPECT_FALSE(engine::ParseJson(nested(65), value, error));
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(engine::ParseJson("[\"" + std::string(100, '[') + "\\\"\"]", value, error)) << error;
}

TEST(Json, NonFiniteNumbersAreWrittenAsZeroWithAWarning) {
    // Has to exist before the text is written, because the warnings are raised during that call.
    WarningRecorder recorder;
    Sample sample;
    sample.ratio = std::numeric_limits<float>::quiet_NaN();
    sample.precise = -std::numeric_limits<double>::infinity();
    sample.grid = {{std::numeric_limits<float>::infinity()}};

    const std::string text = RecordToText(sample);

    EXPECT_NE(text.find(R"("ratio":0.0,"precise":0.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("grid":[[0.0]])"), std::string::npos) << text;
    // One warning for each bad number: ratio, precise and the single grid cell.
    EXPECT_EQ(recorder.warnings().size(), 3u);
    Sample copy;
    std::string error;
    // With zeros in their place the text is still valid JSON that the same record can read.
    EXPECT_TRUE(RecordFromText(text, copy, error)) << error;
    EXPECT_EQ(copy.ratio, 0.0f);
}

TEST(Json, MacroTakesTwoDozenFieldsInOrder) {
    Wide wide;
    wide.f01 = 1;
    wide.f13 = 13;
    wide.f26 = 26;
    const std::string text = RecordToText(wide);
    EXPECT_TRUE(text.starts_with(R"({"f01":1,"f02":0,)")) << text;
    EXPECT_TRUE(text.ends_with(R"("f25":0,"f26":26})")) << text;

    const Wide copy = Reread(wide);
    EXPECT_EQ(copy.f01, 1);
    EXPECT_EQ(copy.f13, 13);
    EXPECT_EQ(copy.f26, 26);
}

TEST(Json, OptionalReadsNullAsEmpty) {
    Sample sample;
    // Starts filled, so null must clear the value; an absent member would have left the 5 in
    // place.
    sample.maybe = 5;
    std::string error;
    ASSERT_TRUE(FromJson(engine::JsonValue::parse(R"({"maybe":null})"), sample, error)) << error;
    EXPECT_FALSE(sample.maybe.has_value());
    ASSERT_TRUE(FromJson(engine::JsonValue::parse(R"({"maybe":-4})"), sample, error)) << error;
    EXPECT_EQ(sample.maybe, -4);
}

TEST(Json, InvalidUtf8IsReplacedNotThrown) {
    // 0xC3 opens a two-byte UTF-8 sequence, but a space follows. The lone byte is replaced by EF
    // BF BD, the UTF-8 form of U+FFFD, and the text around it stays.
    Entry entry{1, "bad \xC3 byte"};
    EXPECT_EQ(RecordToText(entry), "{\"value\":1,\"key\":\"bad \xEF\xBF\xBD byte\"}");
}

TEST(OrderedMap, EnumeratesInFirstInsertionOrder) {
    engine::OrderedMap<std::string, int> map;
    map.Set("b", 1);
    map.Set("a", 2);
    map.Set("c", 3);
    map.Set("b", 10);  // overwrite keeps the place
    EXPECT_TRUE(map.Erase("a"));
    // A second erase finds nothing and reports that with false.
    EXPECT_FALSE(map.Erase("a"));
    map.Set("a", 4);  // re-added after an erase: goes to the end

    std::vector<std::pair<std::string, int>> seen(map.begin(), map.end());
    // b holds its first place with the new value 10, while a now stands behind c.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"b", 10}, {"c", 3}, {"a", 4}}));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.Get("c", -1), 3);
    *map.Find("c") = 30;
    EXPECT_EQ(map.Get("c", -1), 30);

    EXPECT_EQ(map.Get("missing", -1), -1);
    EXPECT_FALSE(map.Has("missing"));  // a default read stores nothing
    EXPECT_EQ(map.size(), 3u);

    map.Clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.Has("b"));
}
