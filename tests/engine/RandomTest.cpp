// The shared generator: the reference PCG32 sequence, per-seed determinism and unbiased ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Pcg32;
using engine::Random;

// Checks the generator at two levels: Pcg32 objects with their own state, and the static Random
// functions that share one state across the process. Tests of Random therefore seed it first,
// which makes their draws repeatable and independent of test order. Integer ranges exclude the
// upper bound while float ranges may return it. The statistical checks run on fixed seeds, so they
// give the same result on each run.
TEST(Random, Pcg32MatchesTheReferenceSequence) {
    // pcg32-demo seeds with (42, 54) and prints these first six outputs.
    Pcg32 generator(42, 54);
    const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(generator.Next(), value);
}

TEST(Random, ASeedAlwaysGivesTheSameSequence) {
    // Seeds and then draws in a fixed order, so two calls with equal seeds must agree on both the
    // integers and the scaled float.
    const auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(Random::Range(0, 1000));
        values.push_back(static_cast<int>(Random::Value() * 1e6f));
        return values;
    };
    const std::vector<int> first = draw(12345);
    EXPECT_EQ(draw(12345), first);
    EXPECT_NE(draw(12346), first);

    Random::Seed(7);
    (void)Random::NextUInt();
    // State returns a snapshot by value. Putting it back replays the draw that followed it, even
    // in mid-sequence.
    const Pcg32 saved = Random::State();
    const uint32_t next = Random::NextUInt();
    Random::SetState(saved);
    EXPECT_EQ(Random::NextUInt(), next);
}

TEST(Random, IntegerRangeStaysInBoundsAndReachesEveryValue) {
    struct Case {
        int min;
        int max;
    };
    Random::Seed(1);
    // The last two cases touch the ends of int. The widest has 7 values, so 500 draws leave
    // practically no chance of missing one.
    for (const Case c : {Case{0, 1}, Case{-3, 4}, Case{10, 12}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // Widening before the subtraction avoids int overflow. For {-3, 4} it gives 7, as 4 itself
        // is excluded.
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<int64_t>(c.max) - c.min)) << c.min << ".." << c.max;
    }
    // This span is 2^32 - 1, which doesn't fit in an int, so the width must be computed in a wider
    // or unsigned type.
    for (int i = 0; i < 500; ++i) {
        const int value = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
    }
    // An empty or reversed integer range gives its lower argument, min.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(Random, LargeBoundsAreNotBiasedTowardsLowValues) {
    // With bound 3 * 2^30, a plain modulo would put half of all draws below 2^30 instead of a third.
    Pcg32 generator(99, 1);
    const uint32_t bound = 0xC0000000u;
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const uint32_t value = generator.NextBelow(bound);
        ASSERT_LT(value, bound);
        if (value < (1u << 30)) ++low;
    }
    // The standard deviation of the share is about 0.0027, so 0.015 leaves wide room for chance
    // yet is far from the 0.5 of a plain modulo.
    EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.015);
}

TEST(Random, FloatRangesIncludeTheirEnds) {
    Random::Seed(3);
    float lowest = 2, highest = -1;
    for (int i = 0; i < 20000; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);

        const float ranged = Random::Range(-2.5f, 7.5f);
        ASSERT_GE(ranged, -2.5f);
        ASSERT_LE(ranged, 7.5f);
        // Unlike the integer version, reversed float bounds still cover the interval between them.
        const float reversed = Random::Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);

        const glm::vec2 point = Random::InsideUnitCircle();
        ASSERT_LE(point.x * point.x + point.y * point.y, 1.0f + 1e-6f);
    }
    // Of 20000 even draws about 20 fall below 0.001 and as many above 0.999, so both ends are
    // approached.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}
