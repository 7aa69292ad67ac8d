// Shared-buffer overlap queries: capacity, ordering, and the components behind the colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/QuillMiscExtensions.h"
#include "foundation/QuillPhysicsUtilities.h"

using namespace engine;
using game::QuillMiscExtensions;
using Utilities = game::QuillPhysicsUtilities;

namespace {

// Checks overlap queries and the way from a hit collider back to a component on its body or its
// own object. AddUnit puts the body and the Unit on a root and the collider on a child, so the two
// lookups give different answers. Tests set the fields of an overlapper, query it, and compare
// names or pointers. Results are spans over shared storage, so they are copied or used up before
// the next query.
struct Unit : public Behaviour {};

class QuillPhysicsUtilitiesTest : public ::testing::Test {
protected:
    // Gives the objects that the tests create later an empty scene to live in.
    void SetUp() override { h.BuildScene([](Scene&) {}); }

    // A unit: Rigidbody and Unit on the root, the sphere collider on a child, as enemies are built.
    GameObject& AddUnit(const std::string& name, const glm::vec3& position) {
        GameObject& root = CreateGameObject(name);
        root.transform().SetPosition(position);
        root.AddComponent<Rigidbody>().SetIsKinematic(true);
        root.AddComponent<Unit>();
        // The child has no offset of its own, so the sphere is centred on the position given to
        // the root.
        CreateGameObject(name + "-hitbox", &root.transform()).AddComponent<SphereCollider>(0.5f);
        return root;
    }
    static std::vector<std::string> Names(std::span<Collider*> colliders) {
        // Names are copied into strings, so the list stays valid when a later query reuses the
        // buffer.
        std::vector<std::string> names;
        for (Collider* c : colliders) names.push_back(c->gameObject().name());
        return names;
    }

    Harness h;
};

}  // namespace

TEST_F(QuillPhysicsUtilitiesTest, SphereQueryOf1500CollidersReports1024) {
    // All 1500 spheres sit at the origin and touch the query. The buffer holds 1024, so the other
    // 476 are left out of the result.
    for (int i = 0; i < 1500; ++i) CreateGameObject("s").AddComponent<SphereCollider>(0.5f);
    Utilities::SphereOverlapper overlapper;
    overlapper.radius = 1;
    EXPECT_EQ(overlapper.PerformCachedOverlap(), Utilities::BUFFER_SIZE);
    EXPECT_EQ(overlapper.GetOverlappingColliders().size(), 1024u);
    EXPECT_EQ(overlapper.GetOverlappingComponents<SphereCollider>(false).size(), 1024u);
}

TEST_F(QuillPhysicsUtilitiesTest, SortsByDistanceFromTheCenterWhenAsked) {
    AddUnit("far", {3, 0, 0});
    AddUnit("near", {0.5f, 0, 0});
    // On the negative side on purpose: its distance is 1.5, between 0.5 and 3, while sorting by x
    // would put it first.
    AddUnit("middle", {-1.5f, 0, 0});
    AddUnit("outside", {9, 0, 0});
    Utilities::SphereOverlapper overlapper;
    overlapper.radius = 3;
    EXPECT_EQ(Names(overlapper.GetOverlappingColliders()),
              (std::vector<std::string>{"far-hitbox", "near-hitbox", "middle-hitbox"}));  // registration order
    overlapper.sortByDistance = true;
    EXPECT_EQ(Names(overlapper.GetOverlappingColliders()),
              (std::vector<std::string>{"near-hitbox", "middle-hitbox", "far-hitbox"}));
    overlapper.center = {10, 0, 0};
    // The nearest sphere, "outside" at x = 9, reaches to 9.5 and the query begins at 9.8, so
    // nothing is hit.
    overlapper.radius = 0.2f;
    EXPECT_TRUE(overlapper.GetOverlappingColliders().empty());
}

TEST_F(QuillPhysicsUtilitiesTest, BoxOverlapperHonoursOrientationMaskAndTriggers) {
    // Along the diagonal x = z, seen through a thin box turned 45° about y.
    AddUnit("on-diagonal", {3, 0, 3});
    // Lies about 4.24 to the side of the box axis, while the half width 0.2 and the sphere radius
    // 0.5 reach only 0.7.
    AddUnit("off-diagonal", {3, 0, -3});
    GameObject& sensor = CreateGameObject("sensor");
    sensor.transform().SetPosition({-2, 0, -2});
    sensor.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    GameObject& hidden = AddUnit("hidden", {1, 0, 1});
    // The layer is set on the child because the mask is tested against the object that carries the
    // collider.
    hidden.transform().GetChild(0)->gameObject().SetLayer(7);

    Utilities::BoxOverlapper overlapper;
    // The long local z axis turns onto the diagonal x = z. The point (3, 0, 3) lies about 4.24
    // along it, inside the half length 6.
    overlapper.halfExtents = {0.2f, 1, 6};
    overlapper.orientation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    // Expected names follow creation order. The sensor is not on layer 7, so the UseGlobal row
    // gives the same result whatever the global trigger setting is.
    const std::vector<Case> cases = {
        {Physics::AllLayers, QueryTriggerInteraction::Collide, {"on-diagonal-hitbox", "sensor", "hidden-hitbox"}},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, {"on-diagonal-hitbox", "hidden-hitbox"}},
        {~(1u << 7), QueryTriggerInteraction::Ignore, {"on-diagonal-hitbox"}},
        {1u << 7, QueryTriggerInteraction::UseGlobal, {"hidden-hitbox"}},
    };
    for (const Case& c : cases) {
        overlapper.mask = c.mask;
        overlapper.triggerInteraction = c.triggers;
        EXPECT_EQ(Names(overlapper.GetOverlappingColliders()), c.expected) << "mask " << c.mask;
    }
}

TEST_F(QuillPhysicsUtilitiesTest, ComponentsComeFromTheBodyOrTheColliderObject) {
    GameObject& a = AddUnit("a", {0, 0, 0});
    GameObject& b = AddUnit("b", {0.5f, 0, 0});
    // A second collider on b's body: b's unit is yielded twice.
    CreateGameObject("b-shell", &b.transform()).AddComponent<BoxCollider>(glm::vec3(1));
    // A collider without a body, with a Unit on its own object.
    GameObject& loose = CreateGameObject("loose");
    loose.AddComponent<SphereCollider>(0.5f);
    loose.AddComponent<Unit>();

    Utilities::SphereOverlapper overlapper;
    overlapper.radius = 2;
    // With true, each collider leads to its rigidbody and the Unit there. The loose collider has
    // no body and is skipped, and b appears once for each of its two colliders.
    const std::span<Unit*> fromBodies = overlapper.GetOverlappingComponents<Unit>(true);
    EXPECT_EQ(std::vector<Unit*>(fromBodies.begin(), fromBodies.end()),
              (std::vector<Unit*>{a.GetComponent<Unit>(), b.GetComponent<Unit>(), b.GetComponent<Unit>()}));
    // With false, only the collider's own object is searched. The hitboxes and the shell carry no
    // Unit, so just the loose one remains.
    const std::span<Unit*> fromObjects = overlapper.GetOverlappingComponents<Unit>(false);
    EXPECT_EQ(std::vector<Unit*>(fromObjects.begin(), fromObjects.end()), std::vector<Unit*>{loose.GetComponent<Unit>()});

    std::vector<Unit*> visited;
    overlapper.FindAndProcessOverlappedComponents<Unit>([&](Unit& u) { visited.push_back(&u); }, true);
    EXPECT_EQ(visited.size(), 3u);
    std::vector<Collider*> colliders;
    overlapper.FindAndProcessOverlappedColliders([&](Collider& c) { colliders.push_back(&c); });
    // Colliders are visited whether or not they have a body: two hitboxes, the shell and the loose
    // sphere.
    EXPECT_EQ(colliders.size(), 4u);

    Unit* unit = nullptr;
    EXPECT_TRUE(QuillMiscExtensions::TryGetRigidbodyComponent(*a.transform().GetChild(0)->gameObject().GetComponent<Collider>(), unit));
    EXPECT_EQ(unit, a.GetComponent<Unit>());
    EXPECT_FALSE(QuillMiscExtensions::TryGetRigidbodyComponent(*loose.GetComponent<Collider>(), unit));
    // The pointer still held a's Unit from the call before, so a failed lookup must clear it.
    EXPECT_EQ(unit, nullptr);
}
