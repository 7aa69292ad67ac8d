// The battle's physics load per frame: moving enemies and projectiles, trigger contacts and queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/common/AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;

namespace {

// Times a frame of physics on a field of kinematic enemies and trigger projectiles. One Mover
// shifts their transforms in OnPhysicsStep, and one Querier sends rays and sphere overlaps into
// the same field in OnUpdate. Contact callbacks add to one global count, which is reset after the
// warm-up so that it covers the timed frames alone. Placement comes from a fixed seed and movement
// from indices, so runs start from the same layout.
constexpr int ENEMIES = 1000;
constexpr int PROJECTILES = 300;
constexpr int RAYS = 40;
constexpr int OVERLAPS = 40;
constexpr float FIELD_X = 40;  // enemies spread over 40 × 80 units of the x–z plane
constexpr float FIELD_Z = 80;

int g_contacts = 0;

class ContactCounter : public Behaviour {
public:
    // Enemies and projectiles both carry this component, so a contact reported to both sides adds
    // two.
    void OnTriggerEnter(Collider&) override { ++g_contacts; }
};

float Wrap(float v, float extent) {
    const float half = extent * 0.5f;
    if (v > half) return v - extent;
    if (v < -half) return v + extent;
    return v;
}

// Moves every enemy along the path direction and every projectile across it, each physics step.
class Mover : public Behaviour {
public:
    std::vector<Transform*> enemies, projectiles;
    void OnPhysicsStep() override {
        // Equals the 0.02 s the benchmark passes to Step, which makes the speeds below units per
        // second.
        const float dt = 0.02f;
        for (size_t i = 0; i < enemies.size(); ++i) {
            glm::vec3 p = enemies[i]->localPosition();
            // Speeds cycle through seven values from 1.0 to 2.5, so neighbours drift apart and
            // contact pairs keep changing.
            p.z = Wrap(p.z + (1.0f + static_cast<float>(i % 7) * 0.25f) * dt, FIELD_Z);
            enemies[i]->SetLocalPosition(p);
        }
        for (size_t i = 0; i < projectiles.size(); ++i) {
            glm::vec3 p = projectiles[i]->localPosition();
            // Odd projectiles move towards +x and even ones towards -x, 0.24 units a step, which
            // is less than their 0.3 diameter.
            p.x = Wrap(p.x + (i % 2 ? 12.0f : -12.0f) * dt, FIELD_X);
            projectiles[i]->SetLocalPosition(p);
        }
    }
};

// Casts picking rays and range overlaps over the field, every frame after the physics step.
class Querier : public Behaviour {
public:
    uint64_t frame = 0;
    int hits = 0;
    Collider* buffer[64];
    void OnUpdate() override {
        ++frame;
        for (int i = 0; i < RAYS; ++i) {
            // Mixing frame and ray index gives fresh targets each frame without a random
            // generator.
            const float a = static_cast<float>(frame * 7 + static_cast<uint64_t>(i) * 13);
            const glm::vec3 target(std::sin(a) * FIELD_X * 0.5f, 0, std::cos(a * 0.7f) * FIELD_Z * 0.5f);
            // Camera-like rays: from high above the field, tilted towards its far end.
            const glm::vec3 origin(0, 30, -60);
            RaycastHit hit;
            if (Physics::Raycast(origin, target - origin, hit)) ++hits;
        }
        for (int i = 0; i < OVERLAPS; ++i) {
            const float a = static_cast<float>(frame * 3 + static_cast<uint64_t>(i) * 17);
            const glm::vec3 center(std::sin(a * 1.3f) * FIELD_X * 0.5f, 0, std::cos(a) * FIELD_Z * 0.5f);
            // Results go into the member buffer, at most 64 of them, so this caller needs no list;
            // only the returned number is used.
            hits += Physics::OverlapSphereNonAlloc(center, 3.0f, buffer, 64);
        }
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    Harness h;
    h.BuildScene([](Scene& scene) {
        Mover& mover = scene.CreateObject("mover").AddComponent<Mover>();
        scene.CreateObject("querier").AddComponent<Querier>();
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1. A
            // float holds 24 bits exactly, so rounding can't produce 1.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < ENEMIES; ++i) {
            GameObject& enemy = scene.CreateObject("enemy");
            // Braced initialisers are evaluated left to right, so x takes the first draw and z the
            // second, which keeps the layout the same across compilers.
            enemy.transform().SetLocalPosition({(next() - 0.5f) * FIELD_X, 0.5f, (next() - 0.5f) * FIELD_Z});
            // Kinematic, because Mover sets the position itself.
            enemy.AddComponent<Rigidbody>().SetIsKinematic(true);
            enemy.AddComponent<SphereCollider>(0.5f);
            enemy.AddComponent<ContactCounter>();
            mover.enemies.push_back(&enemy.transform());
        }
        for (int i = 0; i < PROJECTILES; ++i) {
            GameObject& projectile = scene.CreateObject("projectile");
            projectile.transform().SetLocalPosition({(next() - 0.5f) * FIELD_X, 0.5f, (next() - 0.5f) * FIELD_Z});
            projectile.AddComponent<SphereCollider>(0.15f).SetIsTrigger(true);
            projectile.AddComponent<ContactCounter>();
            mover.projectiles.push_back(&projectile.transform());
        }
    });
    // Warm up until every working buffer has reached its steady size.
    h.Step(200, 0.02);

    g_contacts = 0;
    {
        gk::bench::AllocationReport allocations(state);
        for (auto _ : state) h.Step(1, 0.02);  // one physics step per frame
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["contacts_per_frame"] = static_cast<double>(g_contacts) / frames;
    state.counters["colliders"] = Physics::world().colliderCount();
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
