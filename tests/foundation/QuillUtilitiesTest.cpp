// Math helpers, list extensions and layer-mask tests of the foundation library.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/QuillLayerMaskExtensions.h"
#include "foundation/QuillListExtensions.h"
#include "foundation/QuillMiscExtensions.h"
#include "foundation/QuillUtilities.h"

using namespace engine;
using game::QuillArrayExtensions;
using game::QuillLayerMaskExtensions;
using game::QuillListExtensions;
using game::QuillMiscExtensions;
using game::QuillUtilities;

namespace {
// Compares helpers for smoothing, colours, arcs, rotations, random picks, sorting and layer masks
// with results worked out by hand. Tables of cases cover the edges: parameters outside 0 to 1,
// ranges that leave the list, and layer indices that do not fit a 32-bit mask. Float results that
// pass through rounding are compared within a tolerance. Tests that draw random numbers seed the
// generator first, so their counts and averages repeat from run to run.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(QuillUtilities, DecayIsFrameRateIndependent) {
    // Ten steps of 0.01 s land where one step of 0.1 s does.
    float stepped = 0;
    // Each step leaves exp(-0.1) of the gap, so ten leave exp(-1), about 0.368, the same as one
    // step of 0.1 s. Both end near 0.632.
    for (int i = 0; i < 10; ++i) stepped = QuillUtilities::Decay(stepped, 1, 10, 0.01f);
    EXPECT_NEAR(stepped, QuillUtilities::Decay(0.0f, 1, 10, 0.1f), 1e-5f);
    EXPECT_NEAR(QuillUtilities::Decay(0.0f, 1, 10, 0.5f), 1 - std::exp(-5.0f), 1e-6f);  // under 1% left
    // A step of zero length would by itself keep the value, so an exact 0 means that a value this
    // close to the target is snapped onto it.
    EXPECT_EQ(QuillUtilities::Decay(std::numeric_limits<float>::denorm_min() * 4, 0.0f, 10, 0.0f), 0.0f);  // near zero too
    EXPECT_EQ(QuillUtilities::Decay(3.0f, 7.0f, 10, -1.0f), 3.0f);   // a negative step does not move back
    // Components decay separately: x closes 63% of its gap, y is already at its target and stays,
    // and z falls from 4 to about 1.47.
    ExpectNear(QuillUtilities::Decay(glm::vec3(0, 2, 4), glm::vec3(1, 2, 0), 10, 0.1f),
               {1 - std::exp(-1.0f), 2, 4 * std::exp(-1.0f)});
}

TEST(QuillUtilities, LerpFromRedToGreenGoesThroughTheHues) {
    struct Case {
        float t;
        glm::vec4 colour;
    };
    // Halfway is full yellow (1, 1, 0); mixing the channels directly would give a dark (0.5, 0.5,
    // 0). Values of t outside 0 to 1 give the end colours.
    const Case cases[] = {
        {-1, {1, 0, 0, 1}}, {0, {1, 0, 0, 1}},   {0.25f, {1, 0.5f, 0, 1}},
        {0.5f, {1, 1, 0, 1}}, {0.75f, {0.5f, 1, 0, 1}}, {1, {0, 1, 0, 1}}, {3, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const glm::vec4 colour = QuillUtilities::LerpFromRedToGreen(c.t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(colour[i], c.colour[i], 1e-5f) << "t " << c.t << " channel " << i;
    }
}

TEST(QuillUtilities, ParabolicLerpArcsAboveTheLine) {
    const glm::vec3 a(0, 1, 0), b(10, 3, -4);
    struct Case {
        float t;
        glm::vec3 expected;
    };
    // The expected offset from the line is 2 * height * t * (1 - t). With height 4 that is 2 at t
    // = 0.5, 1.5 at 0.25, and -6 at both 1.5 and -0.5, so the arc keeps falling past its ends
    // while the point on the line is clamped.
    const Case cases[] = {
        {0, a},
        {1, b},
        {0.5f, (a + b) * 0.5f + glm::vec3(0, 2, 0)},   // height 4: the top is 2 above the midpoint
        {1.5f, b - glm::vec3(0, 6, 0)},                // clamped to b in the ground plane, 6 below it
        {-0.5f, a - glm::vec3(0, 6, 0)},
        {0.25f, glm::mix(a, b, 0.25f) + glm::vec3(0, 1.5f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(QuillUtilities::ParabolicLerp(a, b, 4, c.t), c.expected);
    }
}

TEST(QuillUtilities, ClosestPointOnLineProjects) {
    const glm::vec3 dir = glm::normalize(glm::vec3(1, 1, 0));
    // The offset from the line's origin is (2, 0, 4). Its dot product with dir is the square root
    // of 2, and moving that far along dir adds (1, 1, 0).
    ExpectNear(QuillUtilities::ClosestPointOnLine(dir, {0, 0, 5}, {2, 0, 9}), {1, 1, 5});
    // The point is on the line already but 10 behind its origin, so this fails if the line is
    // treated as a ray.
    ExpectNear(QuillUtilities::ClosestPointOnLine({0, 0, 1}, {1, 2, 3}, {1, 2, -7}), {1, 2, -7});
}

TEST(QuillUtilities, ShortestRotationIdentitiesAndShortWay) {
    const glm::quat q = glm::normalize(glm::quat(0.3f, -0.5f, 0.7f, 0.2f));
    const glm::quat identity(1, 0, 0, 0);
    EXPECT_NEAR(glm::dot(QuillUtilities::ShortestRotation(q, q), identity), 1.0f, 1e-5f);
    // q and -q are the same rotation. The result must also have the identity's sign, since the dot
    // product is compared with +1.
    EXPECT_NEAR(glm::dot(QuillUtilities::ShortestRotation(q, -q), identity), 1.0f, 1e-5f);

    const glm::quat from = glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0));
    const glm::quat to = -glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 1, 0));  // same turn, other sign
    const glm::quat r = QuillUtilities::ShortestRotation(from, to);
    EXPECT_NEAR(glm::degrees(glm::angle(r)), 40.0f, 1e-3f);  // not 320
    // The product may come out as to or as -to, which turn things alike, so the sign is dropped.
    EXPECT_NEAR(std::abs(glm::dot(r * from, to)), 1.0f, 1e-5f);
}

TEST(QuillUtilities, InsideUnitCircleLiesInTheGroundPlane) {
    Random::Seed(7);
    glm::vec3 sum(0);
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p = QuillUtilities::InsideUnitCircle(3);
        ASSERT_EQ(p.y, 0.0f);
        ASSERT_LE(glm::length(p), 3.0f + 1e-5f);
        sum += p;
    }
    // For points spread evenly over the disc the mean stays near the centre, typically within
    // about 0.05 for 2000 samples. A lopsided choice would push it past the limit.
    EXPECT_LT(glm::length(sum / 2000.0f), 0.15f);
}

// ---- list extensions ----

TEST(QuillListExtensions, RandomPicksAndShuffles) {
    Random::Seed(11);
    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> two{1, 2};
        QuillListExtensions::Shuffle(two);
        // Counts the rounds in which the pair changed places. A fair shuffle of 4000 pairs has a
        // standard deviation of about 32, so the margin of 150 is wide, while never or always
        // swapping gives 0 or 4000.
        swapped += two[0] == 2;
    }
    EXPECT_NEAR(swapped, 2000, 150);  // half of the time

    std::vector<int> none, one{42};
    QuillListExtensions::Shuffle(none);
    QuillListExtensions::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{42});

    // Set to -1 before each failing call, so that the 0 afterwards shows the output was reset and
    // not left alone.
    int element = -1;
    EXPECT_FALSE(QuillListExtensions::TryGetRandom(none, element));
    EXPECT_EQ(element, 0);
    element = -1;
    EXPECT_FALSE(QuillListExtensions::TryPopRandom(none, element));
    EXPECT_EQ(element, 0);
    EXPECT_TRUE(QuillListExtensions::TryPopRandom(one, element));
    EXPECT_EQ(element, 42);
    EXPECT_TRUE(one.empty());

    // Popping takes every item exactly once and keeps the others in order.
    std::vector<int> many{1, 2, 3, 4, 5};
    std::vector<int> popped;
    while (QuillListExtensions::TryPopRandom(many, element)) {
        popped.push_back(element);
        // Rules out filling the gap with the last item: taking 2 from 1 2 3 4 5 that way would
        // leave 1 5 3 4.
        EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
    }
    std::sort(popped.begin(), popped.end());
    EXPECT_EQ(popped, (std::vector<int>{1, 2, 3, 4, 5}));

    std::array<int, 3> fixed{7, 8, 9};
    EXPECT_TRUE(QuillArrayExtensions::TryGetRandom(std::span<int>(fixed), element));
    EXPECT_TRUE(element >= 7 && element <= 9);
}

TEST(QuillListExtensions, SortByDistanceWithClampedRanges) {
    Harness h;
    h.BuildScene([](Scene&) {});
    // Objects at x = 5, 1, 4, 2, 3 from the origin.
    std::vector<Transform*> items;
    // Each object is named after its x, so the order of a list reads as a string; the starting
    // order is "51423".
    for (float x : {5.0f, 1.0f, 4.0f, 2.0f, 3.0f}) {
        GameObject& o = CreateGameObject(std::to_string(static_cast<int>(x)));
        o.transform().SetPosition({x, 0, 0});
        items.push_back(&o.transform());
    }
    auto names = [](const std::vector<Transform*>& list) {
        std::string s;
        for (Transform* t : list) s += t->gameObject().name();
        return s;
    };
    struct Case {
        int start, length;
        const char* expected;
    };
    // Range 1+3 covers 1, 4 and 2, which become 1, 2, 4 between the untouched 5 and 3. Range -4+2
    // keeps its length of 2 after the start is clamped, so 5 and 1 change places.
    const Case cases[] = {
        {1, 3, "51243"},   // only items 1..3
        {-4, 2, "15423"},  // start clamped to 0
        {3, 99, "51423"},  // length clamped to the end
        {7, 2, "51423"},   // start past the end: nothing
        {0, -1, "51423"},
    };
    for (const Case& c : cases) {
        // Sorting works in place, so each case starts from a fresh copy.
        std::vector<Transform*> list = items;
        QuillListExtensions::SortByDistance(list, {0, 0, 0}, c.start, c.length);
        EXPECT_EQ(names(list), c.expected) << c.start << "+" << c.length;
    }
    std::vector<Transform*> list = items;
    // From 3.2 the distances of 3, 4, 2, 5 and 1 are 0.2, 0.8, 1.2, 1.8 and 2.2. A centre of
    // exactly 3 would bring ties.
    QuillListExtensions::SortByDistance(list, {3.2f, 0, 0});
    EXPECT_EQ(names(list), "34251");
    // Refs work too; an emptied one goes last.
    std::vector<Ref<Transform>> refs(items.begin(), items.end());
    // Placed at the front, so it has to move past each live entry to end up last.
    refs.insert(refs.begin(), Ref<Transform>());
    QuillListExtensions::SortByDistance(refs, {0, 0, 0});
    EXPECT_EQ(refs.front()->gameObject().name(), "1");
    EXPECT_FALSE(refs.back());
}

// ---- layer masks and misc ----

TEST(QuillLayerMaskExtensions, LayersByIndexNameListAndMask) {
    const LayerMask mask = (1u << 3) | (1u << 5);
    EXPECT_FALSE(QuillLayerMaskExtensions::HasAllLayers(mask, {3, 4}));
    EXPECT_TRUE(QuillLayerMaskExtensions::HasAnyLayer(mask, {3, 4}));
    EXPECT_TRUE(QuillLayerMaskExtensions::HasAllLayers(mask, {3, 5}));
    EXPECT_FALSE(QuillLayerMaskExtensions::HasAnyLayer(mask, {0, 4, 31}));
    // With no layers asked for there is nothing to miss, so the answer is true. The type is
    // spelled out to pick the list overload.
    EXPECT_TRUE(QuillLayerMaskExtensions::HasAllLayers(mask, std::initializer_list<int>{}));

    struct Case {
        int index;
        bool has;
    };
    // Bit 31 is added to expose a missing range check: shifting by -1 is undefined in C++, and on
    // x86 it acts like shifting by 31, which would find that bit.
    for (const Case& c : {Case{3, true}, Case{4, false}, Case{5, true}, Case{-1, false}, Case{32, false},
                          Case{1000, false}})
        EXPECT_EQ(QuillLayerMaskExtensions::HasLayer(LayerMask(mask.value | 1u << 31), c.index), c.has) << c.index;
    EXPECT_TRUE(QuillLayerMaskExtensions::HasLayer(LayerMask(1u << 31), 31));

    EXPECT_TRUE(QuillLayerMaskExtensions::HasLayer(mask, "UI"));
    EXPECT_FALSE(QuillLayerMaskExtensions::HasLayer(mask, "Default"));
    // A name that matches no layer counts as not in the mask.
    EXPECT_FALSE(QuillLayerMaskExtensions::HasLayer(mask, "No Such Layer"));

    // The second mask shares layer 5 but not layer 9, so "any" holds here and "all" fails on the
    // next line.
    EXPECT_TRUE(QuillLayerMaskExtensions::HasAnyLayer(mask, LayerMask(1u << 5 | 1u << 9)));
    EXPECT_FALSE(QuillLayerMaskExtensions::HasAllLayers(mask, LayerMask(1u << 5 | 1u << 9)));
    EXPECT_TRUE(QuillLayerMaskExtensions::HasAllLayers(mask, LayerMask(1u << 5)));
    EXPECT_FALSE(QuillLayerMaskExtensions::HasAnyLayer(mask, LayerMask(0)));
}

TEST(QuillMiscExtensions, ScalarMultiplyScalesAllFourChannels) {
    // Alpha is scaled like the colours, 0.5 to 1, and nothing is clamped, so blue goes from 1 to
    // 2.
    const glm::vec4 c = QuillMiscExtensions::ScalarMultiply({0.2f, 0.4f, 1.0f, 0.5f}, 2);
    EXPECT_EQ(c, glm::vec4(0.4f, 0.8f, 2.0f, 1.0f));
}
