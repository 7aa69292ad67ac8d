// Navigation arrival: the squared-distance test and the routine wait that ends on it.
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/backend/headless/Harness.h"
#include "foundation/QuillAgentExtensions.h"

using namespace game;

namespace {

// Checks the squared-distance arrival test, and the routine wait that ends on it, with an agent
// whose position and destination are plain fields, so the tests move it by assignment. Host is the
// behaviour the routine runs on, and it reports the end of the wait through a counter owned by the
// test.
struct Agent : NavigationAgent {
    glm::vec3 at{0};
    glm::vec3 to{0};
    glm::vec3 position() const override { return at; }
    glm::vec3 destination() const override { return to; }
};

struct Host : engine::Behaviour {
    // Both references are used after the routine has been suspended, so the caller's variables
    // must live until it ends.
    engine::Routine Arrive(const Agent& agent, int& arrived) {
        co_await QuillAgentExtensions::WaitUntilDestination(agent, 1.0f);
        ++arrived;
    }
};

}  // namespace

TEST(QuillAgentExtensions, ArrivedOnlyStrictlyInsideTheSquaredDistanceIn3D) {
    const struct {
        glm::vec3 at;
        float sqrMinimumDistance;
        bool arrived;
    } cases[] = {
        {{0, 0, 0}, 0.01f, true},      // on the spot
        {{0, 0, 0}, 0.0f, false},      // nothing is below zero
        {{0.5f, 0, 0}, 0.3f, true},    // 0.25 < 0.3
        {{0.5f, 0, 0}, 0.25f, false},  // exactly at the limit is not below it
        {{0, 0.9f, 0}, 0.5f, false},   // height counts: 0.81
        {{2, 0, 2}, 4.0f, false},      // squared, not plain: 8
    };
    for (const auto& c : cases) {
        Agent agent;
        agent.at = c.at;
        EXPECT_EQ(QuillAgentExtensions::IsAtDestination(agent, c.sqrMinimumDistance), c.arrived)
            << c.at.x << "," << c.at.y << "," << c.at.z << " within " << c.sqrMinimumDistance;
    }
}

TEST(QuillAgentExtensions, WaitEndsInTheFirstFrameTheAgentHasArrived) {
    engine::Harness h;
    Host* host = nullptr;
    h.BuildScene([&](engine::Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    Agent agent;
    agent.at = {5, 0, 0};
    int arrived = 0;
    host->StartRoutine(host->Arrive(agent, arrived));
    // The agent is 5 away from the origin, 25 squared against a limit of 1, so the wait must hold
    // over several frames.
    h.Step(3);
    EXPECT_EQ(arrived, 0);
    // Now 0.25 squared, below 1: a single frame has to be enough.
    agent.at = {0.5f, 0, 0};
    h.Step();
    EXPECT_EQ(arrived, 1);
}
