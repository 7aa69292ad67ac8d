// Particle effects: emission settings, playback state and a simple deterministic particle list
// that a drawer reads (each particle a billboard of its size and colour).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

// A constant (min == max) or a value drawn uniformly between two constants for each particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
    ParticleRange(float value = 0.0f) : min(value), max(value) {}  // NOLINT: a plain number reads as a constant
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 1;
};

enum class ParticleShapeType {
    Sphere,  // from inside a sphere of `radius`, outwards
    Cone,    // from a disc of `radius`, along +z, spreading up to `angle` at the rim
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the effect's transform; positions are in its local space
    World,  // particles stay where they were emitted; positions are in world space
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// What happens to the effect's object when the effect has stopped, after `stoppedEvent`.
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

// Life of an effect:
//   Play      starts a cycle (nothing if already emitting) and emitting begins;
//   emitting  ends after `duration` unless looping, or on Stop;
//   stopped   once it no longer emits and its last particle has died (or on a clearing stop):
//             `isPlaying` turns false and `stoppedEvent` is raised, once per play.
// The effect simulates only while enabled and active, on game time (it stands still at time
// scale 0) unless `useUnscaledTime`; the ParticleSystem steps it once per frame after the late
// updates. Deactivating the object stops and clears it silently (no event): a pool that
// deactivates an effect has already taken it back. Settings may change at any time and apply to
// particles emitted from then on.
class ParticleEffect : public Behaviour {
public:
    ParticleEffect();

    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;
        bool playOnAwake = true;  // play whenever the effect becomes enabled and active
        ParticleRange startLifetime{5.0f};
        ParticleRange startSpeed{5.0f};
        ParticleRange startSize{1.0f};
        glm::vec4 startColor{1.0f};
        float gravityModifier = 0.0f;  // multiples of 9.81 m/s² downwards along world −y
        int maxParticles = 200;
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        bool useUnscaledTime = false;
        ParticleStopAction stopAction = ParticleStopAction::None;
    } main;

    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second while emitting
        std::vector<ParticleBurst> bursts;
    } emission;

    struct ShapeModule {
        ParticleShapeType shapeType = ParticleShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;          // cone spread at the rim, degrees
        glm::vec3 position{0.0f};     // offset of the shape in the effect's local space
        glm::vec3 rotation{0.0f};     // Euler angles of the shape, degrees
    } shape;

    // Seeds the particle randomness; the same seed and history give the same particles.
    uint32_t randomSeed;

    // `withChildren` applies the call to every ParticleEffect below this one as well (inactive
    // objects included).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes the living particles; an effect that no longer emits stops.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` (what the ParticleSystem does every frame).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    // Emitting or holding living particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Seconds into the current cycle (0 when stopped).
    float time() const { return static_cast<float>(time_); }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    glm::vec3 WorldPosition(const Particle& particle) const;

    // Raised once each time the effect stops (see above). Subscribers typically are the owner of
    // a pooled effect, which outlives it.
    Event<ParticleEffect&> stoppedEvent;

    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();
    void Finish();
    void EmitOver(double seconds);
    void EmitAged(int count, float age);
    void SpawnOne(float age);
    float Random01();
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0.0;
    double rateCarry_ = 0.0;  // fractional particles owed by the rate
    uint32_t rngState_ = 0;
    std::vector<Particle> particles_;
    std::vector<ParticleEffect*> familyScratch_;  // kept for ForSelfAndChildren, so it allocates once
};

}  // namespace engine
