// Particle playback, emission and simulation.
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr double kMinDuration = 0.001;  // keeps a looping cycle from spinning in place
constexpr double kTimeEpsilon = 1e-6;   // frame times summed in floats land a hair short of a cycle's end
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

ParticleEffect::ParticleEffect() : randomSeed(0x9E3779B9u * (InstanceId() + 1u)) {}

template <class Fn>
void ParticleEffect::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // The list's storage is kept between calls, so playing a pooled effect again allocates
    // nothing. It is taken out while walked: a stop handler may play this effect again.
    std::vector<ParticleEffect*> all = std::move(familyScratch_);
    all.clear();
    gameObject().GetComponentsInChildren(all, true);
    // The list starts with this object's own effects; make sure this one is first.
    fn(*this);
    for (ParticleEffect* e : all)
        if (e != this) fn(*e);
    all.clear();
    familyScratch_ = std::move(all);
}

void ParticleEffect::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleEffect& e) { e.PlaySelf(); });
}

void ParticleEffect::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleEffect& e) { e.StopSelf(behavior); });
}

void ParticleEffect::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleEffect& e) { e.ClearSelf(); });
}

void ParticleEffect::PlaySelf() {
    if (playing_ && emitting_) return;
    if (!playing_) rngState_ = randomSeed ? randomSeed : 1u;  // every play from rest looks the same
    playing_ = true;
    emitting_ = true;
    time_ = 0.0;
    rateCarry_ = 0.0;
}

void ParticleEffect::StopSelf(ParticleStopBehavior behavior) {
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    if (!playing_) return;
    emitting_ = false;
    if (particles_.empty()) Finish();
}

void ParticleEffect::ClearSelf() {
    particles_.clear();
    if (playing_ && !emitting_) Finish();
}

void ParticleEffect::Finish() {
    playing_ = false;
    emitting_ = false;
    time_ = 0.0;
    stoppedEvent.Raise(*this);
    switch (main.stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: gameObject().SetActive(false); break;
        case ParticleStopAction::Destroy: Destroy(&gameObject()); break;
    }
}

void ParticleEffect::Simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    const float dt = seconds;
    glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (emitting_) EmitOver(dt);
    if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleEffect::EmitOver(double seconds) {
    const double duration = std::max(static_cast<double>(main.duration), kMinDuration);
    double remaining = seconds;
    double stepEnd = 0.0;  // seconds into this step at which the current segment ends
    for (int cycle = 0; cycle < kMaxCyclesPerStep && remaining > 0.0 && emitting_; ++cycle) {
        const double start = time_;
        double end = std::min(start + remaining, duration);
        if (duration - end < kTimeEpsilon) end = duration;
        stepEnd += end - start;
        // The age at the end of this step of a particle born at cycle time `at`.
        auto ageAt = [&](double at) { return static_cast<float>(seconds - stepEnd + (end - at)); };
        // Bursts fire when the playback position passes them: [start, end).
        if (emission.enabled) {
            for (const ParticleBurst& b : emission.bursts) {
                const double at = std::max(0.0, static_cast<double>(b.time));
                if (at >= start && at < end) EmitAged(b.count, ageAt(at));
            }
            const double rate = std::max(0.0f, emission.rateOverTime);
            if (rate > 0.0) {
                const double owedBefore = rateCarry_;
                rateCarry_ += rate * (end - start);
                const int owed = static_cast<int>(std::floor(rateCarry_ + kTimeEpsilon));
                // The n-th owed particle is born when the running count crosses n.
                for (int n = 1; n <= owed; ++n) EmitAged(1, ageAt(start + (n - owedBefore) / rate));
                rateCarry_ = std::max(0.0, rateCarry_ - owed);
            }
        }
        remaining -= end - start;
        time_ = end;
        if (end < duration) break;
        if (main.loop) time_ = 0.0;
        else emitting_ = false;
    }
}

void ParticleEffect::Emit(int count) { EmitAged(count, 0.0f); }

void ParticleEffect::EmitAged(int count, float age) {
    const int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    if (rngState_ == 0) rngState_ = randomSeed ? randomSeed : 1u;
    for (int i = 0; i < count; ++i) SpawnOne(std::max(0.0f, age));
}

float ParticleEffect::Random01() {
    // xorshift32: small, fast and the same on every platform.
    uint32_t x = rngState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rngState_ = x;
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::SpawnOne(float age) {
    glm::vec3 point(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    const float radius = std::max(0.0f, shape.radius);
    if (shape.shapeType == ParticleShapeType::Sphere) {
        // A uniform direction, and a distance that fills the volume evenly.
        const float z = Random01() * 2.0f - 1.0f;
        const float a = Random01() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = glm::vec3(r * std::cos(a), r * std::sin(a), z);
        point = direction * (radius * std::cbrt(Random01()));
    } else {
        // A point on the disc; the further out, the more its direction leans outwards.
        const float a = Random01() * glm::two_pi<float>();
        const float u = std::sqrt(Random01());
        const glm::vec2 radial(std::cos(a), std::sin(a));
        point = glm::vec3(radial * (radius * u), 0.0f);
        const float lean = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * (radius > 0.0f ? u : Random01());
        direction = glm::vec3(radial * std::sin(lean), std::cos(lean));
    }
    const glm::quat shapeRotation(glm::radians(shape.rotation));
    point = shape.position + shapeRotation * point;
    direction = shapeRotation * direction;

    Particle p;
    p.lifetime = std::max(1e-4f, main.startLifetime.Lerp(Random01()));
    p.size = main.startSize.Lerp(Random01());
    p.color = main.startColor;
    const float speed = main.startSpeed.Lerp(Random01());
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(point);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = point;
        p.velocity = direction * speed;
    }
    if (age >= p.lifetime) return;  // born and gone within this step
    p.age = age;
    p.position += p.velocity * age;
    particles_.push_back(p);
}

glm::vec3 ParticleEffect::WorldPosition(const Particle& particle) const {
    return main.simulationSpace == ParticleSimulationSpace::World ? particle.position
                                                                  : transform().TransformPoint(particle.position);
}

void ParticleEffect::OnEnable() {
    ParticleSystem::Get().Add(*this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() {
    ParticleSystem::Get().Remove(*this);
    playing_ = false;
    emitting_ = false;
    time_ = 0.0;
    particles_.clear();
}

}  // namespace engine
