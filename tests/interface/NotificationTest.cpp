// Attention badges: one wiggle however often it is switched on, rest and hide when off.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/backend/headless/Harness.h"
#include "interface/Notification.h"

using namespace game;
using engine::Harness;
using engine::Scene;

namespace {
// Exercises a Notification badge on a button whose alert is a child object. SetUp builds both and
// links them before the scene finishes building, so each test starts with the alert hidden. The
// tests then switch the badge on and off and step the harness, watching the alert's active state,
// its tilt and the number of tweens running on it.
struct NotificationTest : ::testing::Test {
    Harness h;
    Notification* badge = nullptr;
    engine::Transform* alert = nullptr;

    void SetUp() override {
        h.BuildScene([&](Scene& s) {
            engine::GameObject& button = s.CreateObject("Button");
            alert = &s.CreateObject("Alert", &button.transform()).transform();
            badge = &button.AddComponent<Notification>();
            badge->alert = alert;
        });
    }
    int Wiggles() const { return engine::Engine::Current().tweens().ActiveCount(alert); }
    // The angle carries no direction, so a swing to either side reads as a positive tilt.
    float TiltDegrees() const { return glm::degrees(glm::angle(alert->localRotation())); }
};
}  // namespace

TEST_F(NotificationTest, StartsHidden) {
    EXPECT_FALSE(alert->gameObject().activeSelf());
    EXPECT_EQ(Wiggles(), 0);
}

TEST_F(NotificationTest, RepeatedOnKeepsOneWiggle) {
    badge->NotificationAnim(true);
    h.Step(3);
    EXPECT_GT(TiltDegrees(), 1.0f);  // it does move
    badge->NotificationAnim(true);
    h.Step(5);
    EXPECT_TRUE(alert->gameObject().activeSelf());
    EXPECT_EQ(Wiggles(), 1);
    h.StepSeconds(2.0);
    EXPECT_EQ(Wiggles(), 1);  // loops without end
}

TEST_F(NotificationTest, OffRestsAndHidesAndOnStartsAgain) {
    badge->NotificationAnim(true);
    h.StepSeconds(0.13);
    badge->NotificationAnim(false);
    EXPECT_FALSE(alert->gameObject().activeSelf());
    // The angle is recovered from a quaternion through rounding trigonometry, hence a tolerance
    // instead of equality.
    EXPECT_NEAR(TiltDegrees(), 0.0f, 1e-3f);
    EXPECT_FALSE(badge->tween.IsActive());
    h.Step();
    EXPECT_EQ(Wiggles(), 0);

    badge->NotificationAnim(true);
    EXPECT_TRUE(alert->gameObject().activeSelf());
    h.Step();
    EXPECT_EQ(Wiggles(), 1);
}

TEST_F(NotificationTest, DestroyedBadgeStopsItsWiggle) {
    badge->NotificationAnim(true);
    h.Step(3);
    // Only the component goes; the alert lives on, so its tween has to be ended by the badge.
    engine::Destroy(badge);
    h.Step();
    EXPECT_EQ(Wiggles(), 0);
}
