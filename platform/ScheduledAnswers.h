// Answers of a stand-in service that come from its worker thread at a point fixed by the frames'
// times, so that the same frames give the same game however busy the machine is.
//
// An answer scheduled with a delay is given in the first later frame whose real time has reached
// the due point, before that frame's updates: the main thread runs it on the worker and waits for
// it there. The answer's own code runs on the worker (as a real service's callback would); it must
// hand its work to the main thread itself. Without an engine, the worker gives it on its own clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/WorkerThread.h"

namespace platform {

class ScheduledAnswersGate;

// Used on the main thread of the engine that is current when it is made, which must outlive it.
class ScheduledAnswers {
public:
    explicit ScheduledAnswers(std::string workerName);
    // Drops the answers not yet given and joins the worker.
    ~ScheduledAnswers();
    ScheduledAnswers(const ScheduledAnswers&) = delete;
    ScheduledAnswers& operator=(const ScheduledAnswers&) = delete;

    void Schedule(std::function<void()> answer, int delayMs);
    // Scheduled and not yet given.
    size_t pendingCount() const { return due_.size() + worker_.pendingCount(); }
    // The worker's id once it has started (with the first answer given).
    std::thread::id workerThreadId() const { return worker_.threadId(); }
    // Main thread, once per frame (the engine calls it before the updates).
    void GiveDueAnswers();

private:
    friend class ScheduledAnswersGate;
    struct DueAnswer {
        double realTime = 0;      // the engine's real time from which it may be given
        uint64_t afterFrame = 0;  // given in a later frame than the one that scheduled it
        uint64_t sequence = 0;
        std::function<void()> give;
    };

    std::vector<DueAnswer> due_;
    uint64_t nextSequence_ = 0;
    ScheduledAnswersGate* gate_ = nullptr;  // the engine's per-frame call; empty without an engine
    WorkerThread worker_;                   // last: joined before the rest goes
};

}  // namespace platform
