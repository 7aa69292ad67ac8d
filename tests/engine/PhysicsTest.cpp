// Collision queries, trigger contacts and layer masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Builds small scenes in a headless engine and checks what physics queries and trigger handlers
// report about them. Queries are called directly and must reflect the current placement without a
// step, while trigger reports appear only when frames are stepped. Handlers append to a list
// reached through a global pointer, and a test drains that list between steps so that each check
// sees only new reports. The last tests compare the grid and shapes that the world keeps up to
// date with ones worked out afresh.
constexpr float STEP = 0.02f;

glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// The position is in world space even below a parent. The collider is added last, once layer and
// place are set, and the order of these calls becomes the registration order that query results
// follow.
SphereCollider& AddSphere(const std::string& name, const glm::vec3& position, float radius, int layer = 0,
                          Transform* parent = nullptr) {
    GameObject& o = CreateGameObject(name, parent);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    return o.AddComponent<SphereCollider>(radius);
}

// The size is the full edge length, unlike the half extents that box overlap queries take.
BoxCollider& AddBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    const glm::quat& rotation = glm::quat(1, 0, 0, 0), int layer = 0) {
    GameObject& o = CreateGameObject(name);
    o.SetLayer(layer);
    o.transform().SetPositionAndRotation(position, rotation);
    return o.AddComponent<BoxCollider>(size);
}

// The count must be the one the query returned, as entries beyond it need not hold a collider.
std::vector<std::string> Names(Collider** buffer, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(buffer[i]->gameObject().name());
    return names;
}

// Records every trigger report its object receives as "receiver<other".
std::vector<std::string>* g_contacts = nullptr;
// Writes through g_contacts, which is set only between the fixture's SetUp and TearDown, so no
// contact may be reported outside that span.
class ContactLog : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        g_contacts->push_back(gameObject().name() + "<" + other.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_contacts = &contacts;
        // Starts from an empty scene, which each test fills through the helpers.
        h.BuildScene([](Scene&) {});
    }
    void TearDown() override { g_contacts = nullptr; }
    // Hands over the reports gathered so far and leaves the list empty, so the next check sees
    // only what came after this one.
    std::vector<std::string> TakeContacts() { return std::exchange(contacts, {}); }
    // Tests count on one physics step for each frame of this length: where a handler is hit once
    // per step, three frames must give three hits.
    void PhysicsSteps(int steps = 1) { h.Step(steps, STEP); }

    Harness h;
    std::vector<std::string> contacts;
};

}  // namespace

// ---- layer masks ----

TEST(LayerMask, NamesDefaultsAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing Here"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    // A mask has bits for layers 0 to 31, so 40 names no layer and gives an empty name.
    EXPECT_EQ(LayerMask::LayerToName(40), "");

    LayerMask::SetLayerName(29, "PhysicsTestLayer");
    EXPECT_EQ(LayerMask::NameToLayer("PhysicsTestLayer"), 29);
    // The unknown name adds no bit. Its lookup gives -1, which could not be used as a shift.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI", "PhysicsTestLayer", "unknown"), (1u | 1u << 5 | 1u << 29));
    // Names are set through a static call and would stay for later tests, so the layer is given
    // back.
    LayerMask::SetLayerName(29, "");
    EXPECT_EQ(LayerMask::NameToLayer("PhysicsTestLayer"), -1);

    // Every bit is set except bit 2, so a ray passes through that layer unless the caller names it
    // in a mask.
    EXPECT_EQ(Physics::DefaultRaycastLayers, ~(1u << LayerMask::NameToLayer("Ignore Raycast")));
}

// ---- ray casts ----

TEST_F(PhysicsTest, RaycastFindsNearestHitOnMask) {
    // Along +z from the origin: a sphere on layer 0 at z 5, a box on layer 8 at z 10, a sphere on
    // "Ignore Raycast" at z 3, a trigger at z 2, and one collider very far away.
    AddSphere("near", {0, 0, 5}, 0.5f);
    // Being 2 long, the box has its faces at z 9 and z 11.
    AddBox("box", {0, 0, 10}, glm::vec3(2), AboutY(0), 8);
    AddSphere("ignored", {0, 0, 3}, 0.5f, 2);
    AddSphere("trigger", {0, 0, 2}, 0.5f).SetIsTrigger(true);
    AddSphere("far", {0, 0, 1.0e5f}, 1.0f, 9);

    struct Case {
        const char* what;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // nullptr: no hit
        // Not looked at when no hit is expected.
        float distance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const auto G = QueryTriggerInteraction::UseGlobal;
    const auto I = QueryTriggerInteraction::Ignore;
    // Distances run to the surface: the sphere at z 5 with radius 0.5 is hit at 4.5. A shape that
    // contains the ray's start is skipped, so from the centre of that sphere the next hit is the
    // box face at 9, which is 4 away. The maximum distance is inclusive: 4.5 reaches the sphere
    // and 4.4 does not.
    const Case cases[] = {
        {"triggers hit by default", {0, 0, 0}, {0, 0, 1}, inf, Physics::DefaultRaycastLayers, G, "trigger", 1.5f},
        {"nearest solid", {0, 0, 0}, {0, 0, 1}, inf, Physics::DefaultRaycastLayers, I, "near", 4.5f},
        {"direction length ignored", {0, 0, 0}, {0, 0, 7}, inf, Physics::DefaultRaycastLayers, I, "near", 4.5f},
        {"explicit mask includes Ignore Raycast", {0, 0, 0}, {0, 0, 1}, inf, 1u << 2, G, "ignored", 2.5f},
        {"masked layer skipped", {0, 0, 0}, {0, 0, 1}, inf, 1u << 8, G, "box", 9.0f},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, 1u, I, nullptr, 0},
        {"exactly long enough", {0, 0, 0}, {0, 0, 1}, 4.5f, 1u, I, "near", 4.5f},
        {"from inside a sphere", {0, 0, 5}, {0, 0, 1}, inf, 1u | 1u << 8, I, "box", 4.0f},
        {"from inside a box", {0, 0, 10}, {0, 0, 1}, inf, Physics::AllLayers, I, "far", 1.0e5f - 10 - 1},
        {"unlimited length", {0, 0, 0}, {0, 0, 1}, inf, 1u << 9, G, "far", 1.0e5f - 1},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, Physics::AllLayers, G, nullptr, 0},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, Physics::AllLayers, G, nullptr, 0},
        {"from the side", {-20, 0, 10}, {1, 0, 0}, inf, Physics::AllLayers, G, "box", 19.0f},
        {"from above", {0, 50, 5}, {0, -1, 0}, inf, Physics::AllLayers, G, "near", 49.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        // After a miss there is no hit to check, and in the zero direction row the normalize below
        // would divide by zero.
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        // The tolerance is wide because floats near 100000 lie about 0.008 apart.
        EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
        // The hit point must lie on the ray at the reported distance, measured along the unit
        // direction even when a longer vector was passed.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * hit.distance)), 0.0f, 1e-2f);
    }
}

TEST_F(PhysicsTest, RaycastHitsOrientedScaledBoxOnItsFaces) {
    // A box 4 long on its local x, turned 90° about y (so long along world z), on a parent scaled 2.
    GameObject& parent = CreateGameObject("parent");
    parent.transform().SetLocalScale(glm::vec3(2));
    GameObject& o = CreateGameObject("box", &parent.transform());
    o.transform().SetLocalRotation(AboutY(90));
    // The parent's scale doubles the size to 8, 2, 2, and the quarter turn lays the long side
    // along z. In the world the box thus reaches 4 along z and 1 along x and y.
    o.AddComponent<BoxCollider>(glm::vec3(4, 1, 1));

    struct Case {
        glm::vec3 origin, direction;
        // A negative value marks a ray that must miss.
        float distance;
        glm::vec3 normal;
    };
    // The third ray drops at z 3.5, still within the reach of 4, and meets the top face at y 1
    // after 9 units. The last one passes 0.01 outside the side face at x 1.
    const Case cases[] = {
        {{-10, 0, 0}, {1, 0, 0}, 9.0f, {-1, 0, 0}},  // half width 1 after scaling
        {{0, 0, -20}, {0, 0, 1}, 16.0f, {0, 0, -1}},  // half length 4 after scaling
        {{0, 10, 3.5f}, {0, -1, 0}, 9.0f, {0, 1, 0}},
        {{1.01f, 10, 0}, {0, -1, 0}, -1, {}},        // just beside it
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit);
        ASSERT_EQ(found, c.distance >= 0) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        if (!found) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsTest, RaycastHitReportsTheBodysObject) {
    GameObject& enemy = CreateGameObject("enemy");
    enemy.AddComponent<Rigidbody>().SetIsKinematic(true);
    enemy.transform().SetPosition({0, 0, 5});
    SphereCollider& part = AddSphere("hitbox", {0, 0, 5}, 0.5f, 0, &enemy.transform());
    AddSphere("rock", {0, 0, 10}, 0.5f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The collider is the part that was struck, while the body, object and transform belong to the
    // enemy above it. A hit on a child hitbox thus leads straight to its owner.
    EXPECT_EQ(hit.collider, &part);
    EXPECT_EQ(hit.rigidbody, enemy.GetComponent<Rigidbody>());
    EXPECT_EQ(hit.gameObject, &enemy);
    EXPECT_EQ(hit.transform, &enemy.transform());

    // Starts behind the enemy, so the rock is next. Without a body above it, the reported object
    // is the collider's own.
    ASSERT_TRUE(Physics::Raycast({0, 0, 8}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject->name(), "rock");
}

// ---- overlaps ----

TEST_F(PhysicsTest, OverlapsOfSpheresAndRotatedBoxesAgainstBothShapes) {
    const float corner = std::sqrt(2.0f);  // reach of a 2-wide box turned 45° about y
    // Two thin sticks, crossing skew: only an edge–edge axis, n = (-1, 1, 1)/√3, can separate them;
    // their projections on n reach 0.2788 together.
    const glm::quat stickA = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    const glm::quat stickB = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // This is the direction of the cross product of the sticks' long axes, (0, -1, 1) and (1, 1,
    // 0). The last two rows shift stick B along it: a shift of 0.25 is below the joint reach of
    // 0.2788 and overlaps, while 0.30 leaves a gap of about 0.02.
    const glm::vec3 n = glm::normalize(glm::vec3(-1, 1, 1));

    enum class Shape { Sphere, Box };
    // A box collider is given by full lengths and a box query by half extents, so 2, 2, 2 on one
    // side and 1, 1, 1 on the other are the same box.
    struct Case {
        const char* what;
        Shape collider;
        glm::vec3 colliderSize;  // sphere: x is the radius
        glm::quat colliderRotation;
        Shape query;
        glm::vec3 queryCenter;
        glm::vec3 querySize;  // sphere: x is the radius; box: half extents
        glm::quat queryRotation;
        bool overlaps;
    };
    // The constructor takes w first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    // Touching counts as overlapping: radii 1 and 1 meet at distance 2 and miss at 2.01. In the
    // corner row the sphere's centre is 0.6 beyond the box on two axes, about 0.85 from its edge,
    // so radius 0.8 misses although each axis alone would be in reach. The turned boxes reach
    // about 1.414 along x, and their rows lie 0.01 to either side of contact.
    const Case cases[] = {
        {"sphere–sphere touching", Shape::Sphere, {1, 0, 0}, none, Shape::Sphere, {2, 0, 0}, {1, 0, 0}, none, true},
        {"sphere–sphere just apart", Shape::Sphere, {1, 0, 0}, none, Shape::Sphere, {2.01f, 0, 0}, {1, 0, 0}, none, false},
        {"sphere–sphere diagonal", Shape::Sphere, {1, 0, 0}, none, Shape::Sphere, {1.4f, 1.4f, 0}, {1, 0, 0}, none, true},
        {"sphere query on box face", Shape::Box, {2, 2, 2}, none, Shape::Sphere, {2, 0, 0}, {1, 0, 0}, none, true},
        {"sphere query off box face", Shape::Box, {2, 2, 2}, none, Shape::Sphere, {2.01f, 0, 0}, {1, 0, 0}, none, false},
        {"sphere query off box corner", Shape::Box, {2, 2, 2}, none, Shape::Sphere, {1.6f, 1.6f, 0}, {0.8f, 0, 0}, none, false},
        {"sphere query at rotated corner", Shape::Box, {2, 2, 2}, AboutY(45), Shape::Sphere, {corner + 0.49f, 0, 0}, {0.5f, 0, 0}, none, true},
        {"sphere query past rotated corner", Shape::Box, {2, 2, 2}, AboutY(45), Shape::Sphere, {corner + 0.51f, 0, 0}, {0.5f, 0, 0}, none, false},
        {"box query on sphere", Shape::Sphere, {0.5f, 0, 0}, none, Shape::Box, {1.5f, 0, 0}, {1, 1, 1}, none, true},
        {"rotated box query reaching sphere", Shape::Sphere, {0.5f, 0, 0}, none, Shape::Box, {-(corner + 0.49f), 0, 0}, {1, 1, 1}, AboutY(45), true},
        {"rotated box query missing sphere", Shape::Sphere, {0.5f, 0, 0}, none, Shape::Box, {-(corner + 0.51f), 0, 0}, {1, 1, 1}, AboutY(45), false},
        {"box–box touching faces", Shape::Box, {2, 2, 2}, none, Shape::Box, {0, 0, 2}, {1, 1, 1}, none, true},
        {"box–box just apart", Shape::Box, {2, 2, 2}, none, Shape::Box, {0, 0, 2.01f}, {1, 1, 1}, none, false},
        {"rotated box–box at corner", Shape::Box, {2, 2, 2}, AboutY(45), Shape::Box, {corner + 0.99f, 0, 0}, {1, 1, 1}, none, true},
        {"rotated box–box past corner", Shape::Box, {2, 2, 2}, AboutY(45), Shape::Box, {corner + 1.01f, 0, 0}, {1, 1, 1}, none, false},
        {"skew sticks crossing", Shape::Box, {0.2f, 0.2f, 10}, stickA, Shape::Box, n * 0.25f, {5, 0.1f, 0.1f}, stickB, true},
        {"skew sticks apart on edge axis", Shape::Box, {0.2f, 0.2f, 10}, stickA, Shape::Box, n * 0.30f, {5, 0.1f, 0.1f}, stickB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = CreateGameObject("target");
        o.transform().SetRotation(c.colliderRotation);
        if (c.collider == Shape::Sphere) o.AddComponent<SphereCollider>(c.colliderSize.x);
        else o.AddComponent<BoxCollider>(c.colliderSize);

        Collider* buffer[4] = {};
        const int count = c.query == Shape::Sphere
                              ? Physics::OverlapSphereNonAlloc(c.queryCenter, c.querySize.x, buffer, 4)
                              : Physics::OverlapBoxNonAlloc(c.queryCenter, c.querySize, buffer, 4, c.queryRotation);
        // The target is meant to be the only collider in the world, so one left over from the
        // previous row would raise the count.
        EXPECT_EQ(count, c.overlaps ? 1 : 0);
        o.SetActive(false);  // out of the world at once; destroyed at the frame's end
        Destroy(&o);
    }
}

TEST_F(PhysicsTest, OverlapHonoursScaleMaskAndTriggerSetting) {
    GameObject& scaled = CreateGameObject("scaled");
    scaled.transform().SetLocalScale({1, 3, 2});
    scaled.AddComponent<SphereCollider>(0.5f);  // radius 1.5 from the largest axis
    AddSphere("trigger", {0, 0, 0}, 0.5f, 4).SetIsTrigger(true);

    Collider* buffer[4];
    // The scaled sphere and the query reach 1.5 + 0.5 = 2 together, so 1.99 finds it and 2.01 does
    // not. The trigger at the origin has radius 0.5 and is out of reach both times.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.99f, 0, 0}, 0.5f, buffer, 4), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.01f, 0, 0}, 0.5f, buffer, 4), 0);

    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        // Matters only for UseGlobal. The Ignore row and the first Collide row set it the other
        // way round, to show that the explicit choice wins.
        bool globalHitsTriggers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, {"scaled", "trigger"}},
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, {"scaled"}},
        {Physics::AllLayers, QueryTriggerInteraction::Collide, false, {"scaled", "trigger"}},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, true, {"scaled"}},
        {1u << 4, QueryTriggerInteraction::UseGlobal, true, {"trigger"}},
        {1u << 3, QueryTriggerInteraction::Collide, true, {}},
    };
    for (const Case& c : cases) {
        // A static setting that outlasts the row, so each row sets it anew.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        const int count = Physics::OverlapBoxNonAlloc({0, 0, 0}, glm::vec3(0.1f), buffer, 4, glm::quat(1, 0, 0, 0),
                                                      c.mask, c.triggers);
        EXPECT_EQ(Names(buffer, count), c.expected) << "mask " << c.mask;
    }
}

TEST_F(PhysicsTest, OverlapBufferOverflowKeepsTheFirstRegistered) {
    std::vector<Collider*> all;
    // Lays 40 spheres to a row, 0.5 apart, which keeps x up to 19.5 and z up to 18.5. All 1500 are
    // within the query's radius, more than the 1024 places in the buffer.
    for (int i = 0; i < 1500; ++i)
        all.push_back(&AddSphere("s" + std::to_string(i), {(i % 40) * 0.5f, 0, (i / 40) * 0.5f}, 0.3f));
    std::vector<Collider*> buffer(1024);
    // The search may meet the spheres in some other order, but a full buffer must hold exactly the
    // first 1024 registered, sorted that way.
    const int count = Physics::OverlapSphereNonAlloc({10, 0, 10}, 100, buffer.data(), 1024);
    ASSERT_EQ(count, 1024);
    for (int i = 0; i < count; ++i) ASSERT_EQ(buffer[static_cast<size_t>(i)], all[static_cast<size_t>(i)]) << i;
}

TEST_F(PhysicsTest, ResultsComeInRegistrationOrder) {
    SphereCollider& a = AddSphere("a", {0, 0, 0}, 0.5f);
    AddSphere("b", {0.2f, 0, 0}, 0.5f);
    AddSphere("c", {-0.2f, 0, 0}, 0.5f);
    Collider* buffer[8];
    EXPECT_EQ(Names(buffer, Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer, 8)),
              (std::vector<std::string>{"a", "b", "c"}));
    // Enabling registers anew: "a" comes last from then on, also after physics steps.
    a.SetEnabled(false);
    a.SetEnabled(true);
    PhysicsSteps(3);
    EXPECT_EQ(Names(buffer, Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer, 8)),
              (std::vector<std::string>{"b", "c", "a"}));
    // Equal ray distances also go to the earlier registration.
    RaycastHit hit;
    // Both twins are met after 10 - 0.5 - 5 = 4.5, so distance cannot decide between them.
    AddSphere("twin", {0, 0, 10}, 0.5f);
    AddSphere("twin2", {0, 0, 10}, 0.5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "twin");
}

TEST_F(PhysicsTest, QueriesBetweenStepsSeeCurrentPlacement) {
    // Moving a few colliders keeps the grid and checks them aside; moving many rebuilds it.
    for (int moved : {1, 100}) {
        SCOPED_TRACE(moved);
        std::vector<SphereCollider*> spheres;
        // The spheres stand 3 apart, so a query of radius 0.6 around one place cannot touch a
        // neighbour.
        for (int i = 0; i < moved; ++i) spheres.push_back(&AddSphere("m", {i * 3.0f, 0, 0}, 0.5f));
        PhysicsSteps();
        // No step follows, so the queries below have to notice the moves by themselves.
        for (int i = 0; i < moved; ++i) spheres[static_cast<size_t>(i)]->transform().SetPosition({i * 3.0f, 0, 40});

        Collider* buffer[2];
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.6f, buffer, 2), 0);
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 40}, 0.6f, buffer, 2), 1);
        RaycastHit hit;
        // Aims at the last sphere of the row, whose surface is at z 39.5 and so 9.5 from the
        // start.
        ASSERT_TRUE(Physics::Raycast({(moved - 1) * 3.0f, 0, 30}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
        // The ray ends at z 15, well short of the new places, so only a stale entry at z 0 could
        // be hit.
        EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 20));

        spheres[0]->SetRadius(2);  // a shape change counts like a move
        // The new radius brings the surface to z 38, and the query reaches 37.5 + 0.6 = 38.1. With
        // the old radius the surface would still be at 39.5.
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 37.5f}, 0.6f, buffer, 2), 1);
        // Checks that deactivated objects leave the queries at once, and also clears the place for
        // the next pass of the loop.
        for (SphereCollider* s : spheres) s->gameObject().SetActive(false);
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 40}, 5, buffer, 2), 0);
    }
}

TEST_F(PhysicsTest, LargeCollidersAreFoundEverywhere) {
    // One unit high and centred at -0.5, so its top face lies at y 0 and a ray from y 30 travels
    // 30.
    AddBox("ground", {0, -0.5f, 0}, {2000, 1, 2000});
    AddSphere("unit", {300, 0.5f, -300}, 0.5f);
    PhysicsSteps();
    RaycastHit hit;
    // Strikes far from the centre of the ground, so the box has to be found by its extent and not
    // by where its centre lies.
    ASSERT_TRUE(Physics::Raycast({700, 30, 700}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "ground");
    EXPECT_NEAR(hit.distance, 30, 1e-3f);
    Collider* buffer[4];
    EXPECT_EQ(Names(buffer, Physics::OverlapSphereNonAlloc({300, 0.5f, -300}, 0.6f, buffer, 4)),
              (std::vector<std::string>{"ground", "unit"}));
}

// ---- bodies ----

TEST_F(PhysicsTest, AttachedRigidbodyFollowsHierarchyAndBodies) {
    GameObject& root = CreateGameObject("root");
    GameObject& middle = CreateGameObject("middle", &root.transform());
    SphereCollider& leaf = AddSphere("leaf", {0, 0, 0}, 0.5f, 0, &middle.transform());
    EXPECT_EQ(leaf.attachedRigidbody(), nullptr);

    Rigidbody& rootBody = root.AddComponent<Rigidbody>();
    // The search climbs through the parents: middle has no body yet, so it ends at root.
    EXPECT_EQ(leaf.attachedRigidbody(), &rootBody);
    Rigidbody& middleBody = middle.AddComponent<Rigidbody>();
    EXPECT_EQ(leaf.attachedRigidbody(), &middleBody);  // the nearest body wins

    // Changing the parent changes the answer at once, without a step.
    leaf.transform().SetParent(&root.transform());
    EXPECT_EQ(leaf.attachedRigidbody(), &rootBody);
    leaf.transform().SetParent(nullptr);
    EXPECT_EQ(leaf.attachedRigidbody(), nullptr);

    leaf.transform().SetParent(&middle.transform());
    Destroy(&middleBody);
    EXPECT_EQ(leaf.attachedRigidbody(), &middleBody);  // still works until the frame's end
    h.Step();
    // After the frame the body on middle is gone, and the search climbs on to root again.
    EXPECT_EQ(leaf.attachedRigidbody(), &rootBody);
}

// ---- trigger contacts ----

TEST_F(PhysicsTest, TriggerEntersOncePerContactOnBothSides) {
    GameObject& enemy = CreateGameObject("enemy");
    enemy.AddComponent<Rigidbody>().SetIsKinematic(true);
    enemy.AddComponent<ContactLog>();
    GameObject& hitbox = CreateGameObject("hitbox", &enemy.transform());
    // The hitbox has no body of its own and uses the enemy's, which is why the enemy's object
    // hears of the contact as well.
    hitbox.AddComponent<SphereCollider>(0.5f);
    hitbox.AddComponent<ContactLog>();

    SphereCollider& bullet = AddSphere("bullet", {5, 0, 0}, 0.2f);
    bullet.SetIsTrigger(true);
    bullet.gameObject().AddComponent<ContactLog>();

    // This first step sees the two apart, so the later report comes from a real approach.
    PhysicsSteps();
    EXPECT_TRUE(TakeContacts().empty());

    // The radii add up to 0.5 + 0.2 = 0.7, so a distance of 0.6 is an overlap.
    bullet.transform().SetPosition({0.6f, 0, 0});
    PhysicsSteps();
    // The collider's object first, then its body's object; then the other side.
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"hitbox<bullet", "enemy<bullet", "bullet<hitbox"}));
    bullet.transform().SetPosition({0.3f, 0, 0});
    PhysicsSteps(5);
    EXPECT_TRUE(TakeContacts().empty());  // still touching: no new report

    bullet.transform().SetPosition({3, 0, 0});
    // A step has to see the two apart, which ends the contact and lets the next meeting count as
    // new.
    PhysicsSteps();
    bullet.transform().SetPosition({0, 0, 0});
    PhysicsSteps();
    EXPECT_EQ(TakeContacts().size(), 3u);  // separated and met again

    // No physics step while paused, so no report.
    bullet.transform().SetPosition({3, 0, 0});
    PhysicsSteps();
    h.SetTimeScale(0);
    bullet.transform().SetPosition({0, 0, 0});
    PhysicsSteps(3);
    EXPECT_TRUE(TakeContacts().empty());
    h.SetTimeScale(1);
    // The overlap made during the pause is not lost: the first step with time running reports it.
    PhysicsSteps();
    EXPECT_EQ(TakeContacts().size(), 3u);
}

TEST_F(PhysicsTest, TriggerRuleNeedsATriggerAndABody) {
    struct Side {
        bool trigger, body;
    };
    struct Case {
        Side a, b;
        bool reported;
    };
    // A report needs a trigger and a body, but they may sit on different sides. Rows two and three
    // show both arrangements, and rows one and four each lack one of the two.
    const Case cases[] = {
        {{true, false}, {false, false}, false},  // no body on either side
        {{true, false}, {false, true}, true},
        {{true, true}, {false, false}, true},
        {{false, true}, {false, true}, false},   // no trigger
        {{true, false}, {true, true}, true},     // two triggers
        {{true, true}, {true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a.trigger << c.a.body << "-" << c.b.trigger << c.b.body);
        std::vector<GameObject*> made;
        for (const Side* side : {&c.a, &c.b}) {
            // Centres 0.5 apart with radii of 0.5 overlap, so only the trigger and body flags
            // decide the outcome.
            SphereCollider& s = AddSphere(side == &c.a ? "a" : "b", {side == &c.a ? 0.0f : 0.5f, 0, 0}, 0.5f);
            s.SetIsTrigger(side->trigger);
            if (side->body) s.gameObject().AddComponent<Rigidbody>();
            s.gameObject().AddComponent<ContactLog>();
            made.push_back(&s.gameObject());
        }
        PhysicsSteps();
        // The body sits on the same object as its collider here, so a contact gives one report per
        // side and not an extra one for a parent.
        EXPECT_EQ(TakeContacts().size(), c.reported ? 2u : 0u);
        for (GameObject* o : made) Destroy(o);
        // Destroy takes effect at the end of a frame, so this step clears the pair away before the
        // next row adds its own.
        PhysicsSteps();
    }

    // Two colliders of one body never report each other.
    GameObject& body = CreateGameObject("body");
    body.AddComponent<Rigidbody>();
    body.AddComponent<ContactLog>();
    // The sensor coincides with the shell, one of them is a trigger and there is a body, so
    // nothing but the shared body holds the report back.
    AddSphere("sensor", {0, 0, 0}, 0.5f, 0, &body.transform()).SetIsTrigger(true);
    AddSphere("shell", {0, 0, 0}, 0.5f, 0, &body.transform());
    PhysicsSteps();
    EXPECT_TRUE(TakeContacts().empty());
}

TEST_F(PhysicsTest, DisabledAndEnabledColliderReportsExistingOverlapAgain) {
    GameObject& enemy = CreateGameObject("enemy");
    enemy.AddComponent<Rigidbody>();
    SphereCollider& enemyCollider = enemy.AddComponent<SphereCollider>(0.5f);
    SphereCollider& bullet = AddSphere("bullet", {0.4f, 0, 0}, 0.2f);
    bullet.SetIsTrigger(true);
    bullet.gameObject().AddComponent<ContactLog>();
    PhysicsSteps();
    // Only the bullet carries a log, so each contact shows up as a single entry.
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"bullet<enemy"}));

    struct Toggle {
        const char* what;
        std::function<void()> off, on;
    };
    // Each entry takes one side out of the world and puts it back, by its collider or by its whole
    // object.
    const Toggle toggles[] = {
        {"bullet collider", [&] { bullet.SetEnabled(false); }, [&] { bullet.SetEnabled(true); }},
        {"enemy collider", [&] { enemyCollider.SetEnabled(false); }, [&] { enemyCollider.SetEnabled(true); }},
        {"enemy object", [&] { enemy.SetActive(false); }, [&] { enemy.SetActive(true); }},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.what);
        // Off and on again without a step in between: no step ever saw the pair apart, yet the
        // overlap must be reported as a new contact.
        t.off();
        t.on();
        PhysicsSteps();
        EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"bullet<enemy"}));
        t.off();
        // While one side is off nothing is reported, neither for the overlap of the shapes nor for
        // its end.
        PhysicsSteps(2);
        EXPECT_TRUE(TakeContacts().empty());
        t.on();
        PhysicsSteps();
        EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"bullet<enemy"}));
    }
}

TEST_F(PhysicsTest, ToggleInsideAContactHandlerReportsAtTheNextStep) {
    // A bouncing bullet switches its collider off and on when it picks its next target.
    struct Retarget : public Behaviour {
        int hits = 0;
        void OnTriggerEnter(Collider&) override {
            ++hits;
            auto* c = GetComponent<Collider>();
            c->SetEnabled(false);
            c->SetEnabled(true);
        }
    };
    GameObject& enemy = CreateGameObject("enemy");
    enemy.AddComponent<Rigidbody>();
    enemy.AddComponent<SphereCollider>(0.5f);
    SphereCollider& bullet = AddSphere("bullet", {0, 0, 0}, 0.2f);
    bullet.SetIsTrigger(true);
    Retarget& retarget = bullet.gameObject().AddComponent<Retarget>();
    PhysicsSteps(3);
    // One hit per step: switching the collider off and on makes the overlap new again, but it
    // waits for the next step. Reporting it within the same step would call the handler without
    // end.
    EXPECT_EQ(retarget.hits, 3);
}

TEST_F(PhysicsTest, DestroyedOrDisabledCollidersAreNeverReported) {
    // Destroys the enemy in the physics step that moves the bullet onto it.
    struct Killer : public Behaviour {
        Ref<GameObject> victim;
        Ref<Transform> bullet;
        void OnPhysicsStep() override {
            // The victim is destroyed in the first step, and this check turns the later ones into
            // no-ops.
            if (!victim) return;
            Destroy(victim.Get());
            // The enemy stays in place until the frame's end, so the bullet now lies on a collider
            // whose object is already marked for destruction. That overlap must not be reported.
            bullet->SetPosition({0, 0, 0});
        }
    };
    GameObject& enemy = CreateGameObject("enemy");
    enemy.AddComponent<Rigidbody>();
    enemy.AddComponent<SphereCollider>(0.5f);
    enemy.AddComponent<ContactLog>();
    SphereCollider& bullet = AddSphere("bullet", {5, 0, 0}, 0.2f);
    bullet.SetIsTrigger(true);
    bullet.gameObject().AddComponent<ContactLog>();
    Killer& killer = CreateGameObject("killer").AddComponent<Killer>();
    killer.victim = &enemy;
    killer.bullet = &bullet.transform();
    PhysicsSteps(3);
    EXPECT_TRUE(TakeContacts().empty());
    // Only the bullet is left: the destroyed enemy's collider has been taken out of the world.
    EXPECT_EQ(Physics::world().colliderCount(), 1);

    // A handler that disables the other side stops the rest of that contact's reports: the
    // component after it on the same object hears nothing.
    struct Disabler : public Behaviour {
        void OnTriggerEnter(Collider& other) override {
            g_contacts->push_back("disabler<" + other.gameObject().name());
            other.SetEnabled(false);
        }
    };
    GameObject& first = CreateGameObject("first");
    first.AddComponent<Rigidbody>();
    // Added before the ContactLog on the same object, so its handler runs first and can silence
    // the log.
    first.AddComponent<Disabler>();
    first.AddComponent<SphereCollider>(0.5f);
    first.AddComponent<ContactLog>();
    PhysicsSteps();
    // The bullet still lies at the origin from the first half, so it meets the new object at once.
    // Its side is told first; then the Disabler switches the bullet off, and no entry from the new
    // object's own log follows.
    EXPECT_EQ(TakeContacts(), (std::vector<std::string>{"bullet<first", "disabler<bullet"}));
}

TEST_F(PhysicsTest, GridKeptUpToDateMatchesAFreshOne) {
    // 200 colliders in the battle field; each round moves some a little, some far, switches some
    // off and on, then compares what the grid kept up to date answers with what a grid built
    // afresh answers (changing the cell size places everything anew), at several cell sizes.
    std::vector<Collider*> colliders;
    for (int i = 0; i < 200; ++i) {
        // Scatters the colliders without random numbers. The remainders run from 0 to 40 and from
        // 0 to 82, so x lies between -20 and 20 and z between -40 and 42.
        const float x = static_cast<float>((i * 37) % 41) - 20;
        const float z = static_cast<float>((i * 53) % 83) - 40;
        if (i % 3 == 0) colliders.push_back(&AddBox("b", {x, 0, z}, {1.5f, 1, 0.7f}, AboutY(static_cast<float>(i * 11))));
        else colliders.push_back(&AddSphere("s", {x, 0, z}, 0.4f + static_cast<float>(i % 5) * 0.3f));
        colliders.back()->SetIsTrigger(i % 4 == 0);
    }
    auto snapshot = [] {
        // Overlaps tiling the whole field, and rays across it.
        std::vector<Collider*> out;
        Collider* buffer[256];
        int q = 0;
        for (float x = -25; x <= 25; x += 5)
            for (float z = -45; z <= 45; z += 5, ++q) {
                const glm::vec3 c(x, 0, z);
                // Takes turns between sphere and box queries. The buffer of 256 holds more than
                // the 200 colliders, so no result is cut off.
                const int n = q % 2 ? Physics::OverlapSphereNonAlloc(c, 3.6f, buffer, 256)
                                    : Physics::OverlapBoxNonAlloc(c, {2.6f, 1, 2.6f}, buffer, 256, AboutY(q * 17.0f));
                // Results are kept in the order they were returned, so comparing two snapshots
                // also checks the registration order.
                out.insert(out.end(), buffer, buffer + n);
                RaycastHit hit;
                // Each ray is turned by another 1.3 radians, and every third one dips slightly, so
                // the rays cross the cells at many angles.
                const glm::vec3 dir(std::cos(q * 1.3f), q % 3 == 0 ? -0.05f : 0.0f, std::sin(q * 1.3f));
                // A miss is stored as null, which keeps the entries of two snapshots lined up.
                out.push_back(Physics::Raycast(c + glm::vec3(0, 0.2f, 0), dir, hit) ? hit.collider : nullptr);
            }
        return out;
    };
    PhysicsWorld& world = Physics::world();
    // One size is small beside the colliders and one large, so a collider may span many cells or
    // share one with others.
    for (float size : {2.0f, 0.25f, 5.0f}) {
        world.SetCellSize(size);
        for (int round = 0; round < 6; ++round) {
            PhysicsSteps();  // everything placed before the changes
            SCOPED_TRACE(::testing::Message() << "cell size " << size << " round " << round);
            for (size_t i = 0; i < colliders.size(); ++i) {
                Transform& t = colliders[i]->transform();
                // Shifting by 7 each round makes every rule below pick different colliders than in
                // the round before.
                const size_t k = i + static_cast<size_t>(round) * 7;
                if (k % 2 == 0) t.Translate({0.3f, 0, -0.2f});
                // Swaps and rescales the axes, a long jump that stays within about the same field:
                // x 20, z 40 becomes x -20, z 40.
                if (k % 5 == 0) t.SetPosition({-t.position().z * 0.5f, 0, t.position().x * 2});
                if (k % 13 == 0) t.Rotate({0, 1, 0}, 30);
                // A collider switched on again registers anew, so its place in the result order
                // changes as well.
                if (k % 17 == 0) colliders[i]->SetEnabled(!colliders[i]->enabled());
            }
            if (round % 2) PhysicsSteps();  // kept up to date by a step, or by the queries themselves
            // Must be taken before the cell size changes, as that throws away the very state being
            // tested.
            const std::vector<Collider*> kept = snapshot();
            // The factor is just enough to make the size differ, leaving the cells almost the
            // same.
            world.SetCellSize(world.cellSize() * 1.0001f);  // a fresh placement of everything
            EXPECT_EQ(kept, snapshot());
            // Puts the size back, or it would creep upwards from round to round.
            world.SetCellSize(size);
        }
    }
}

// ---- shape refresh ----

namespace {

// What a collider's world shape is, worked out the plain way: through its transform's world
// matrix, rotation and lossy scale.
ColliderShape ReferenceShape(const Collider& collider) {
    const Transform& t = collider.transform();
    ColliderShape s;
    // The fourth component 1 makes the matrix apply its translation to the centre too.
    s.center = glm::vec3(t.localToWorldMatrix() * glm::vec4(collider.center(), 1.0f));
    const glm::vec3 scale = t.lossyScale();
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const glm::vec3 a = glm::abs(scale);
        s.kind = ColliderShape::Kind::Sphere;
        // The largest axis decides, since a sphere stays a sphere: radius 0.5 under a scale of 1,
        // 3, 2 becomes 1.5. Absolute values keep the radius positive under a mirrored scale.
        s.radius = std::abs(sphere->radius()) * std::max(a.x, std::max(a.y, a.z));
        // Set for spheres as well, because the comparison below checks the half extents of both
        // kinds.
        s.halfExtents = glm::vec3(s.radius);
        s.boundsMin = s.center - glm::vec3(s.radius);
        s.boundsMax = s.center + glm::vec3(s.radius);
        return s;
    }
    // The cast is to a reference, so a collider that is neither a sphere nor a box throws instead
    // of being read wrongly.
    const auto& box = dynamic_cast<const BoxCollider&>(collider);
    s.kind = ColliderShape::Kind::Box;
    // The columns of this matrix are the box's own axes in world space.
    s.axes = glm::mat3_cast(t.rotation());
    s.halfExtents = glm::abs(box.size() * scale) * 0.5f;
    // Along each world axis, every box axis adds the size of its component times its half extent.
    // A box 2 wide turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    const glm::vec3 reach = glm::abs(s.axes[0]) * s.halfExtents.x + glm::abs(s.axes[1]) * s.halfExtents.y +
                            glm::abs(s.axes[2]) * s.halfExtents.z;
    s.boundsMin = s.center - reach;
    s.boundsMax = s.center + reach;
    return s;
}

void ExpectSameShape(const ColliderShape& kept, const ColliderShape& reference) {
    // Exact: the refresh takes cheaper routes to the same floats, not to nearby ones.
    EXPECT_EQ(kept.kind, reference.kind);
    EXPECT_EQ(kept.center, reference.center);
    EXPECT_EQ(kept.radius, reference.radius);
    EXPECT_EQ(kept.halfExtents, reference.halfExtents);
    EXPECT_EQ(kept.boundsMin, reference.boundsMin);
    EXPECT_EQ(kept.boundsMax, reference.boundsMax);
    // The reference fills in the axes for boxes only, so for a sphere there is nothing to compare.
    if (reference.kind == ColliderShape::Kind::Box) {
        EXPECT_EQ(kept.axes, reference.axes);
    }
}

}  // namespace

TEST_F(PhysicsTest, RefreshedShapesMatchTheirTransforms) {
    // Every collider kind at the top level and below a rotated, unevenly scaled parent, with an
    // offset centre; each change is followed by a query (the world refreshes first, before anything
    // else reads the moved transform) and by a second change of the same kind.
    struct Change {
        const char* name;
        // The round is 0 or 1, which lets the second call of a change set a different value than
        // the first.
        std::function<void(Collider&, Transform& parent, int round)> apply;
    };
    // Turns about a skew axis, so none of the box's axes stays in line with the world.
    const glm::quat tilt = glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 2, 3)));
    const std::vector<Change> changes = {
        {"moved", [](Collider& c, Transform&, int round) {
             c.transform().SetLocalPosition(c.transform().localPosition() + glm::vec3(0.37f, 0.01f * round, -1.21f));
         }},
        {"rotated", [&](Collider& c, Transform&, int) {
             c.transform().SetLocalRotation(tilt * c.transform().localRotation());
         }},
        {"scaled", [](Collider& c, Transform&, int round) {
             // Uneven on purpose: z is the largest axis and grows from 2 to 3, so a sphere's
             // radius has to follow it.
             c.transform().SetLocalScale(glm::vec3(1.5f, 0.75f, 2.0f + static_cast<float>(round)));
         }},
        {"moved and rotated in world space", [&](Collider& c, Transform&, int round) {
             c.transform().SetPositionAndRotation(glm::vec3(-4.3f, 0.6f, 7.9f + static_cast<float>(round)), tilt);
         }},
        {"parent moved and turned", [](Collider&, Transform& parent, int round) {
             parent.SetLocalPosition(parent.localPosition() + glm::vec3(1.1f, 0, 0.3f * round));
             parent.Rotate({0, 1, 0}, 25);
         }},
        {"re-parented", [](Collider& c, Transform& parent, int) {
             // Flips between parent and top level, so the two rounds cover both attaching and
             // detaching from either start.
             c.transform().SetParent(c.transform().parent() ? nullptr : &parent);
         }},
        {"re-parented without keeping the world placement", [](Collider& c, Transform& parent, int) {
             // Keeps the local values instead, so the collider jumps in the world although its
             // local placement is unchanged.
             c.transform().SetParent(c.transform().parent() ? nullptr : &parent, false);
         }},
        {"centre changed", [](Collider& c, Transform&, int round) {
             c.SetCenter(glm::vec3(-0.2f, 0.45f + static_cast<float>(round), 0.05f));
         }},
    };
    for (const Change& change : changes)
        for (bool sphere : {true, false})
            for (bool child : {false, true}) {
                SCOPED_TRACE(::testing::Message() << change.name << (sphere ? ", sphere" : ", box")
                                                  << (child ? " below a parent" : " at the top level"));
                h.BuildScene([](Scene&) {});
                GameObject& parent = CreateGameObject("parent");
                parent.transform().SetPositionAndRotation({3, 1, -2}, AboutY(30));
                // A child turned against this uneven scale has a skewed world matrix, the hardest
                // case for a shape put together from position, rotation and scale.
                parent.transform().SetLocalScale({2, 1, 0.5f});
                GameObject& object = CreateGameObject("collider", child ? &parent.transform() : nullptr);
                object.transform().SetLocalPosition({0.5f, 0.2f, -0.7f});
                object.transform().SetLocalRotation(AboutY(-15));
                // The cast gives both branches a common type; a sphere and a box reference could
                // not stand in one conditional expression.
                Collider& collider = sphere ? static_cast<Collider&>(object.AddComponent<SphereCollider>(0.5f))
                                            : object.AddComponent<BoxCollider>(glm::vec3(1, 2, 0.5f));
                // With an offset centre, rotating or scaling the object also moves the shape, so a
                // refresh that handles only the position would show.
                collider.SetCenter({0, 0.25f, 0.1f});
                PhysicsSteps();  // placed, matrices built
                for (int round = 0; round < 2; ++round) {
                    change.apply(collider, parent.transform(), round);
                    ColliderShape kept;
                    ASSERT_TRUE(Physics::world().ShapeOf(collider, kept));
                    // The reference reads the transform only now, after ShapeOf. In the other
                    // order, reading the matrices first could hide a refresh that depends on them
                    // being current already.
                    ExpectSameShape(kept, ReferenceShape(collider));
                }
            }
}
