// Particle playback: emission, stopping, the stop notification, game time and start values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;

namespace {

// Steps particle effects through a headless harness and checks how many particles live, whether
// the effect counts as playing and when its stop notification arrives. The tests create the
// harness first, since effects are built inside it, then take a quiet effect from the helper and
// switch on just the emission they need. Where the stop matters, a counter is subscribed before
// playing. Frames of 0.125 s let the expected counts and times be worked out by hand, and a fresh
// harness starts the clock at zero again.
constexpr double kFrame = 0.125;  // exact in binary, so times below are exact

// Returns an effect that is stopped, empty, not looping and emitting nothing, so a test sees just
// the particles it asks for. The game object owns the component; the reference is good as long as
// that object lives.
ParticleEffect& MakeEffect(const char* name = "FX", Transform* parent = nullptr) {
    GameObject& o = CreateGameObject(name, parent);
    ParticleEffect& e = o.AddComponent<ParticleEffect>();
    // This stop comes before a test can subscribe to the event, so it does not show up in a
    // StopCounter.
    e.Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // added at run time: it played on enable
    e.main.loop = false;
    e.emission.rateOverTime = 0;
    return e;
}

struct StopCounter {
    int count = 0;
    // Starts at a time the game clock does not reach, so a missing notification cannot pass for a
    // stop at 0.
    double lastTime = -1;
    void Watch(ParticleEffect& e) {
        // The handler holds a pointer to this counter, so the counter must not be moved or go away
        // while the effect can still raise the event.
        e.stoppedEvent.Subscribe([this](ParticleEffect&) {
            ++count;
            lastTime = Time::time();
        });
    }
};

}  // namespace

TEST(ParticleEffect, NonLoopingEffectStopsOnceAfterItsDurationAndLastParticle) {
    struct Case {
        float duration, lifetime, burstAt;
        double expectedStop;  // the later of the duration's end and the last particle's death
    };
    // The four cases cover both sides of the rule. With duration 1 and lifetime 0.25 the particles
    // are gone at 0.25, so the duration decides: 1.0. With duration 2 and a burst at 1.75 the
    // particles die at 1.75 + 0.5 = 2.25, after the duration, so they decide.
    for (const Case c : {Case{1, 0.25f, 0, 1.0}, Case{1, 1.5f, 0, 1.5}, Case{0.5f, 2, 0.25f, 2.25},
                         Case{2, 0.5f, 1.75f, 2.25}}) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " lifetime " + std::to_string(c.lifetime));
        Harness h;
        ParticleEffect& e = MakeEffect();
        e.main.duration = c.duration;
        e.main.startLifetime = c.lifetime;
        e.emission.bursts = {{c.burstAt, 5}};
        StopCounter stops;
        stops.Watch(e);

        e.Play();
        EXPECT_TRUE(e.isPlaying());
        int maxSeen = 0;
        // The limit of 100 frames, 12.5 s, ends the loop if the stop does not come; the longest
        // case needs 18 frames.
        for (int frame = 0; frame < 100 && stops.count == 0; ++frame) {
            EXPECT_TRUE(e.isPlaying());
            h.Step(1, kFrame);
            maxSeen = std::max(maxSeen, e.particleCount());
        }
        // A peak of exactly 5 shows that the burst fired once and that its particles were alive
        // together.
        EXPECT_EQ(maxSeen, 5);
        EXPECT_EQ(stops.count, 1);
        EXPECT_DOUBLE_EQ(stops.lastTime, c.expectedStop);
        EXPECT_FALSE(e.isPlaying());
        EXPECT_EQ(e.particleCount(), 0);
        // Another 2.5 s is longer than any duration in the table, so a hidden second cycle would
        // show up here.
        h.Step(20, kFrame);
        EXPECT_EQ(stops.count, 1) << "stopped once";
    }
}

TEST(ParticleEffect, StopEmittingKeepsLivingParticlesUntilTheyDie) {
    Harness h;
    ParticleEffect& e = MakeEffect();
    // Looping keeps the duration from ending emission, which leaves Stop as the one cause of the
    // end.
    e.main.loop = true;
    e.main.startLifetime = 1;
    e.emission.rateOverTime = 8;  // one particle every frame
    StopCounter stops;
    stops.Watch(e);
    e.Play();
    // Births fall at 0.125, 0.25 and so on up to 1.0. The oldest particle is 0.875 s old here, so
    // all eight are still alive.
    h.Step(8, kFrame);
    ASSERT_EQ(e.particleCount(), 8);

    e.Stop();
    EXPECT_FALSE(e.isEmitting());
    // An effect counts as playing while particles live, even after emission has ended.
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 8);
    h.Step(4, kFrame);  // t = 1.5: those born by t = 0.5 are gone
    EXPECT_EQ(e.particleCount(), 4);
    // At t = 1.875 the particles born by 0.875 are gone, which leaves the one born at 1.0.
    h.Step(3, kFrame);
    EXPECT_EQ(e.particleCount(), 1);
    EXPECT_EQ(stops.count, 0);
    h.Step(1, kFrame);  // t = 2: the last one, born at t = 1, dies
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_EQ(stops.count, 1);
    EXPECT_DOUBLE_EQ(stops.lastTime, 2.0);
    EXPECT_FALSE(e.isPlaying());
}

TEST(ParticleEffect, StoppingAndClearing) {
    enum class Action { Stop, StopAndClear, Clear, StopThenClear };
    struct Case {
        const char* name;
        Action action;
        int countAfter;
        bool playingAfter;
        int stopsAfter;
        int stopsLater;  // two seconds on
    };
    // The notification comes when emission has ended and no particle is left, whichever happens
    // last. A plain stop therefore reports a second later, with the last death, while clearing a
    // stopped effect reports inside the call. Clearing a looping effect that still emits ends
    // nothing, so it keeps playing and reports no stop.
    const Case cases[] = {
        {"stop emitting", Action::Stop, 8, true, 0, 1},
        {"stop and clear", Action::StopAndClear, 0, false, 1, 1},
        {"clear while emitting", Action::Clear, 0, true, 0, 0},
        {"stop, then clear", Action::StopThenClear, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ParticleEffect& e = MakeEffect();
        e.main.loop = true;
        e.main.startLifetime = 1;
        e.emission.rateOverTime = 8;
        StopCounter stops;
        stops.Watch(e);
        e.Play();
        h.Step(8, kFrame);
        switch (c.action) {
            case Action::Stop: e.Stop(); break;
            case Action::StopAndClear: e.Stop(true, ParticleStopBehavior::StopEmittingAndClear); break;
            case Action::Clear: e.Clear(); break;
            case Action::StopThenClear:
                e.Stop();
                e.Clear();
                break;
        }
        // Checked before the next step, so the results come from the calls themselves and not from
        // a later update.
        EXPECT_EQ(e.particleCount(), c.countAfter);
        EXPECT_EQ(e.isPlaying(), c.playingAfter);
        EXPECT_EQ(stops.count, c.stopsAfter);
        h.Step(16, kFrame);
        EXPECT_EQ(stops.count, c.stopsLater);
    }
}

TEST(ParticleEffect, StandsStillAtTimeScaleZero) {
    Harness h;
    ParticleEffect& e = MakeEffect();
    e.main.duration = 1;
    e.main.startLifetime = 0.5f;
    e.main.startSpeed = 3;
    e.emission.rateOverTime = 8;
    // The second effect runs on real time and proves that frames really pass while the first one
    // is held.
    ParticleEffect& unscaled = MakeEffect("Unscaled");
    unscaled.main.useUnscaledTime = true;
    unscaled.main.loop = true;
    unscaled.emission.rateOverTime = 8;
    StopCounter stops;
    stops.Watch(e);
    e.Play();
    unscaled.Play();
    h.Step(4, kFrame);
    // A copy, so that the comparison below is against the state before the pause.
    const std::vector<Particle> before = e.particles();
    const float timeBefore = e.time();
    ASSERT_EQ(before.size(), 4u);

    h.SetTimeScale(0);
    // 40 frames are 5 s of real time. The scaled effect needs 1.5 s in all, so it would have ended
    // long ago if it had moved.
    h.Step(40, kFrame);
    EXPECT_EQ(stops.count, 0);
    EXPECT_TRUE(e.isPlaying());
    EXPECT_FLOAT_EQ(e.time(), timeBefore);
    // A fatal check, because the loop below indexes the particles by the old size.
    ASSERT_EQ(e.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(e.particles()[i].position, before[i].position);
        EXPECT_FLOAT_EQ(e.particles()[i].age, before[i].age);
    }
    // Real time runs on: 44 frames are 5.5 s, half a second into the second 5 s cycle.
    EXPECT_FLOAT_EQ(unscaled.time(), 0.5f);

    h.SetTimeScale(1);
    h.Step(8, kFrame);  // the rest of the second, then the last particle's half second
    EXPECT_EQ(stops.count, 1);
}

TEST(ParticleEffect, PlayAndStopReachChildEffects) {
    Harness h;
    ParticleEffect& root = MakeEffect("Root");
    ParticleEffect& child = MakeEffect("Child", &root.transform());
    ParticleEffect& grandchild = MakeEffect("Grandchild", &child.transform());
    for (ParticleEffect* e : {&root, &child, &grandchild}) e->main.loop = true;

    // Passing false keeps the call to this effect alone.
    root.Play(false);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // The root is already playing, yet the call must still reach its descendants.
    root.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());

    // The stop goes down the hierarchy and not up, so the root goes on emitting.
    child.Stop();  // child and grandchild
    EXPECT_TRUE(root.isEmitting());
    EXPECT_FALSE(child.isEmitting());
    EXPECT_FALSE(grandchild.isEmitting());
    root.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root.isPlaying() || child.isPlaying() || grandchild.isPlaying());
}

TEST(ParticleEffect, ParticlesStartWithTheStartValuesAtTheShape) {
    struct Case {
        const char* name;
        ParticleShapeType shapeType;
        glm::vec3 shapeRotation;
        ParticleSimulationSpace space;
        glm::vec3 expectedDirection;  // zero: any direction of the right speed
    };
    const Case cases[] = {
        {"sphere, world space", ParticleShapeType::Sphere, {0, 0, 0}, ParticleSimulationSpace::World, {0, 0, 0}},
        {"sphere, local space", ParticleShapeType::Sphere, {0, 0, 0}, ParticleSimulationSpace::Local, {0, 0, 0}},
        {"narrow cone along +z", ParticleShapeType::Cone, {0, 0, 0}, ParticleSimulationSpace::World, {0, 0, 1}},
        {"narrow cone turned up", ParticleShapeType::Cone, {-90, 0, 0}, ParticleSimulationSpace::World, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ParticleEffect& e = MakeEffect();
        e.transform().SetPosition({10, 0, 0});
        e.shape.shapeType = c.shapeType;
        // With radius and angle at 0 the birth point is a single point and the cone a single line.
        // Random choice then affects just the sphere's directions, and the distances below can be
        // checked exactly.
        e.shape.radius = 0;
        e.shape.angle = 0;
        e.shape.position = {1, 2, 3};
        // A turn of -90 degrees about x takes +z to +y, which gives the direction expected of the
        // turned cone.
        e.shape.rotation = c.shapeRotation;
        e.main.simulationSpace = c.space;
        e.main.startSpeed = 4;
        e.main.startSize = 0.5f;
        e.main.startLifetime = 2;
        e.main.startColor = {1, 0, 0, 0.5f};
        e.emission.bursts = {{0, 3}};
        e.Play();
        h.Step(1, kFrame);

        ASSERT_EQ(e.particleCount(), 3);
        // The effect's position (10, 0, 0) plus the shape's offset (1, 2, 3).
        const glm::vec3 origin(11, 2, 3);
        for (const Particle& p : e.particles()) {
            // The burst at time 0 is emitted and then aged by the whole first frame.
            EXPECT_FLOAT_EQ(p.age, static_cast<float>(kFrame));
            EXPECT_FLOAT_EQ(p.size, 0.5f);
            EXPECT_EQ(p.color, glm::vec4(1, 0, 0, 0.5f));
            EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
            // WorldPosition brings both simulation spaces to world coordinates, so one origin
            // serves all cases. At speed 4 a particle has moved 4 * 0.125 = 0.5.
            EXPECT_NEAR(glm::distance(e.WorldPosition(p), origin), 4.0f * kFrame, 1e-4f);
            if (c.expectedDirection != glm::vec3(0)) {
                EXPECT_NEAR(glm::distance(glm::normalize(p.velocity), c.expectedDirection), 0.0f, 1e-4f);
            }
        }
    }
}

TEST(ParticleEffect, EmissionIsCappedAndDeterministic) {
    Harness h;
    ParticleEffect& a = MakeEffect("A");
    ParticleEffect& b = MakeEffect("B");
    EXPECT_EQ(a.main.maxParticles, 200);
    for (ParticleEffect* e : {&a, &b}) {
        e->main.loop = true;
        // Speed and lifetime are ranges, so equal particles in both effects show that the seed
        // alone decides the random draws.
        e->main.startSpeed = ParticleRange(1, 6);
        e->main.startLifetime = ParticleRange(2, 3);
        e->shape.shapeType = ParticleShapeType::Sphere;
        e->emission.rateOverTime = 100;
        e->randomSeed = 1234;
        e->Play();
    }
    // The rate gives 12.5 particles a frame. The fraction must carry over to reach 50 after four
    // frames; dropping it would give 48. The shortest lifetime is 2 s, so none has died.
    h.Step(4, kFrame);
    ASSERT_EQ(a.particleCount(), 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].lifetime, b.particles()[i].lifetime);
    }
    // At 2.5 s the rate alone would have emitted 250 particles, so the cap is what holds the
    // number at 200.
    h.Step(16, kFrame);
    EXPECT_EQ(a.particleCount(), 200);
}

TEST(ParticleEffect, PooledStyleEffectCanDeactivateItselfWhenStopped) {
    Harness h;
    GameObject& pooled = CreateGameObject("Pooled");
    ParticleEffect& e = MakeEffect("FX", &pooled.transform());
    // Without this, activating the pooled object would start the effect before the test calls
    // Play.
    e.main.playOnAwake = false;
    e.main.duration = 0.5f;
    e.main.startLifetime = 0.25f;
    e.emission.bursts = {{0, 4}};
    StopCounter stops;
    stops.Watch(e);
    // Deactivates the effect's own parent from inside its notification, so the effect must cope
    // with being switched off while it is still reporting the stop.
    e.stoppedEvent.Subscribe([&](ParticleEffect&) { pooled.SetActive(false); });

    // The second round shows that the effect can be played again after that, with one notification
    // for each use.
    for (int use = 1; use <= 2; ++use) {
        pooled.SetActive(true);
        EXPECT_FALSE(e.isPlaying()) << "no play on activation";
        e.Play();
        h.Step(8, kFrame);
        EXPECT_EQ(stops.count, use);
        EXPECT_FALSE(pooled.activeSelf());
        EXPECT_FALSE(e.isPlaying());
    }
}

TEST(ParticleEffect, StopActionsAndPlayOnAwake) {
    Harness h;
    ParticleEffect& disabling = MakeEffect("Disabling");
    disabling.main.stopAction = ParticleStopAction::Disable;
    ParticleEffect& destroying = MakeEffect("Destroying");
    destroying.main.stopAction = ParticleStopAction::Destroy;
    // Taken while the object still exists: after the stop action the plain reference no longer
    // refers to a live object, and this Ref is the one thing the test may ask.
    Ref<GameObject> destroyed(&destroying.gameObject());
    for (ParticleEffect* e : {&disabling, &destroying}) {
        // Neither effect emits anything, so both end with the duration, at 0.25 s or two frames.
        e->main.duration = 0.25f;
        e->Play();
    }
    h.Step(2, kFrame);
    EXPECT_FALSE(disabling.gameObject().activeSelf());
    EXPECT_TRUE(destroyed.IsEmpty());

    disabling.main.playOnAwake = true;
    disabling.gameObject().SetActive(true);
    EXPECT_TRUE(disabling.isPlaying()) << "plays whenever it becomes active";
}
