// Arrival checks of a navigation agent: a test, and a routine wait built on it.
#pragma once

#include "engine/Routine.h"
#include "foundation/NavigationAgent.h"

namespace game {

class QuillAgentExtensions {
public:
    // Whether the squared 3D distance from the agent's position to its destination is below
    // `sqrMinimumDistance`.
    static bool IsAtDestination(const NavigationAgent& agent, float sqrMinimumDistance);

    // `co_await` in a routine: ends once IsAtDestination holds, tested every frame. The agent must
    // outlive the wait.
    static auto WaitUntilDestination(const NavigationAgent& agent, float sqrMinimumDistance) {
        return engine::WaitUntil([&agent, sqrMinimumDistance] { return IsAtDestination(agent, sqrMinimumDistance); });
    }
};

}  // namespace game
