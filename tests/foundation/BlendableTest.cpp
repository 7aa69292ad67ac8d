// Blendables following their targets, and movement-driven animation.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Animator.h"
#include "foundation/BaseBlendable.h"
#include "foundation/BlendedMovementAnimator.h"

using namespace engine;
using game::BlendableFloat;
using game::BlendableQuaternion;
using game::BlendableVector3;
using game::BlendedMovementAnimator;

namespace {

class BlendableTest : public ::testing::Test {
protected:
    void SetUp() override { h.BuildScene([](Scene&) {}); }
    // Runs one frame of `seconds`, so that the frame time blendables read is `seconds` (scaled).
    void Frame(double seconds) { h.Step(1, seconds); }
    Harness h;
};

}  // namespace

TEST_F(BlendableTest, FloatApproachesExponentiallyAndSnapsToTarget) {
    struct Case {
        float from, to, smoothing, frame, multiplier, expected;
    };
    const float e1 = 1.0f - std::exp(-1.0f);  // 0.632: what is covered in 1 / smoothing seconds
    const Case cases[] = {
        {0, 1, 10, 0.1f, 1, e1},
        {0, 1, 10, 0.05f, 2, e1},  // the multiplier scales the frame time
        {5, -5, 10, 0.1f, 1, 5 - 10 * e1},
        {0, 1, 20, 0.1f, 1, 1 - std::exp(-2.0f)},
        {0, 1, -3, 0.1f, 1, 0},  // negative smoothing stops the value
        {1 - 5e-7f, 1, 10, 0.0001f, 1, 1},  // within a millionth: exactly the target
    };
    for (const Case& c : cases) {
        BlendableFloat b;
        b.currentValue = c.from;
        b.targetValue = c.to;
        b.smoothing = c.smoothing;
        Frame(c.frame);
        b.Blend(c.multiplier);
        EXPECT_NEAR(b.currentValue, c.expected, 1e-4f) << c.from << "→" << c.to << " smoothing " << c.smoothing;
        EXPECT_GE(b.smoothing, 0.0f);
    }

    // Converges to exactly 1, not just near it.
    BlendableFloat b;
    b.targetValue = 1;
    int frames = 0;
    while (b.currentValue != 1.0f && frames < 100) {
        Frame(0.1);
        b.Blend(1);
        ++frames;
    }
    EXPECT_EQ(b.currentValue, 1.0f);
    EXPECT_LT(frames, 20);
}

TEST_F(BlendableTest, UnscaledTimeKeepsMovingWhilePaused) {
    BlendableFloat gameTime, realTime;
    realTime.useUnscaledTime = true;
    gameTime.targetValue = realTime.targetValue = 1;
    h.SetTimeScale(0);
    Frame(0.1);  // the scale applies from this frame on
    Frame(0.1);
    gameTime.Blend(1);
    realTime.Blend(1);
    EXPECT_EQ(gameTime.currentValue, 0.0f);
    EXPECT_NEAR(realTime.currentValue, 1.0f - std::exp(-1.0f), 1e-4f);
}

TEST_F(BlendableTest, VectorBlendsEachAxisOnItsOwn) {
    BlendableVector3 b;
    b.currentValue = {0, 10, -4};
    b.targetValue = {1, 10, 4};
    Frame(0.1);
    b.Blend(1);
    const float e1 = 1.0f - std::exp(-1.0f);
    EXPECT_NEAR(b.currentValue.x, e1, 1e-4f);
    EXPECT_EQ(b.currentValue.y, 10.0f);
    EXPECT_NEAR(b.currentValue.z, -4 + 8 * e1, 1e-4f);
}

TEST_F(BlendableTest, QuaternionStartsAtIdentityAndTurnsAFixedFractionPerStep) {
    BlendableQuaternion b;
    EXPECT_EQ(b.currentValue, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(b.targetValue, glm::quat(1, 0, 0, 0));
    Frame(0.02);
    b.Blend(1);  // identity to identity stays well defined
    EXPECT_NEAR(glm::dot(b.currentValue, glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);

    b.targetValue = glm::angleAxis(glm::radians(100.0f), glm::vec3(0, 1, 0));
    b.Blend(1);  // smoothing 10 over 0.02 s: a fifth of the remaining angle
    EXPECT_NEAR(glm::degrees(glm::angle(b.currentValue)), 20.0f, 1e-3f);
    b.Blend(1);
    EXPECT_NEAR(glm::degrees(glm::angle(b.currentValue)), 36.0f, 1e-3f);
    Frame(1.0);
    b.Blend(1);  // the fraction is clamped to 1
    EXPECT_NEAR(std::abs(glm::dot(b.currentValue, b.targetValue)), 1.0f, 1e-6f);
}

// ---- movement-driven animation ----

namespace {

class BlendedMovementAnimatorTest : public ::testing::Test {
protected:
    // A mover with its animator on an inactive child, as models are often set up.
    void Build(float maxSpeed, bool local = false, bool discardVertical = false) {
        h.BuildScene([&](Scene& s) {
            mover = &s.CreateObject("mover");
            GameObject& model = s.CreateObject("model", &mover->transform());
            animator = &model.AddComponent<Animator>();
            model.SetActive(false);
            blended = &mover->AddComponent<BlendedMovementAnimator>();
            blended->maxSpeed = maxSpeed;
            blended->useLocalPosition = local;
            blended->discardVerticalMovement = discardVertical;
        });
    }
    // One frame of `frame` seconds after moving by `velocity` × frame.
    void MoveFrame(const glm::vec3& velocity, double frame = 0.1) {
        mover->transform().Translate(velocity * static_cast<float>(frame));
        h.Step(1, frame);
    }
    float Motion() const { return animator->GetFloat("Motion"); }

    Harness h;
    GameObject* mover = nullptr;
    Animator* animator = nullptr;
    BlendedMovementAnimator* blended = nullptr;
};

}  // namespace

TEST_F(BlendedMovementAnimatorTest, TargetIsSpeedOverMaxSpeedClamped) {
    struct Case {
        float maxSpeed;
        bool discardVertical;
        glm::vec3 velocity;
        float target;
    };
    const Case cases[] = {
        {1, false, {2, 0, 0}, 1},        // twice the full speed counts as full, not 2
        {2, false, {0, 0, 1}, 0.5f},
        {1, false, {0, 0, 0}, 0},
        {0, false, {0.05f, 0, 0}, 0.5f},  // a maximum below 0.1 counts as 0.1
        {1, true, {0, 5, 0}, 0},          // vertical movement ignored
        {1, true, {0.3f, 5, 0.4f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "maxSpeed " << c.maxSpeed << " velocity " << c.velocity.x << ","
                                          << c.velocity.y << "," << c.velocity.z);
        Build(c.maxSpeed, false, c.discardVertical);
        MoveFrame(c.velocity);
        EXPECT_NEAR(blended->motion.targetValue, c.target, 1e-4f);
    }
}

TEST_F(BlendedMovementAnimatorTest, MotionSettlesTowardsOneWhileMovingAndZeroWhenStanding) {
    Build(1);
    for (int i = 0; i < 30; ++i) MoveFrame({2, 0, 0});
    EXPECT_NEAR(Motion(), 1.0f, 1e-3f);
    EXPECT_LE(Motion(), 1.0f);
    for (int i = 0; i < 30; ++i) MoveFrame({0, 0, 0});
    EXPECT_NEAR(Motion(), 0.0f, 1e-3f);
}

TEST_F(BlendedMovementAnimatorTest, ReparentingWithLocalPositionIsNoSpike) {
    Build(1, true);
    GameObject& carrier = CreateGameObject("carrier");
    carrier.transform().SetPosition({50, 0, -30});
    carrier.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    MoveFrame({0, 0, 0});

    mover->transform().SetParent(&carrier.transform());  // keeps the world place: a big local jump
    MoveFrame({0, 0, 0});
    EXPECT_NEAR(blended->motion.targetValue, 0.0f, 1e-4f);

    // Moving the carrier carries the mover along: no motion in the carrier's space.
    carrier.transform().Translate({3, 0, 0});
    MoveFrame({0, 0, 0});
    EXPECT_NEAR(blended->motion.targetValue, 0.0f, 1e-4f);

    // Back to top level, and the old parent destroyed before the next late update.
    GameObject& second = CreateGameObject("second");
    second.transform().SetPosition({-7, 0, 9});
    mover->transform().SetParent(&second.transform());
    Destroy(&carrier);
    h.engine().FlushDestroyed();
    MoveFrame({0, 0, 0});
    EXPECT_NEAR(blended->motion.targetValue, 0.0f, 1e-4f);
    EXPECT_NEAR(Motion(), 0.0f, 1e-3f);
}
