// Runs the routines of all components: started synchronously, resumed once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    // Stops every routine and returns the block pool's free blocks to the heap.
    ~RoutineScheduler();

    // Runs the routine up to its first wait; returns a handle that reads as not running once it ends.
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllFor(const Component* host);
    void StopAll();
    bool IsRunning(uint64_t id) const;

    // The routine phase of a frame: resumes every routine whose wait is over, in start order.
    void Step(uint64_t frame, double gameTime, double realTime);
    size_t runningCount() const;

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);

    std::vector<std::unique_ptr<RoutineState>> states_;
    uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace engine
