// ScheduledAnswers: due answers held until their frame, then given on the worker.
#include "platform/ScheduledAnswers.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/Engine.h"

namespace platform {

// The engine's per-frame call into every ScheduledAnswers of that engine.
class ScheduledAnswersGate : public engine::EngineSystem {
public:
    ~ScheduledAnswersGate() override {
        for (ScheduledAnswers* answers : services_) answers->gate_ = nullptr;
    }
    int order() const override { return 2001; }
    // The answers run on the worker, so none can add or remove a ScheduledAnswers meanwhile.
    void OnInput() override {
        for (ScheduledAnswers* answers : services_) answers->GiveDueAnswers();
    }
    void Add(ScheduledAnswers& answers) { services_.push_back(&answers); }
    void Remove(ScheduledAnswers& answers) { std::erase(services_, &answers); }

private:
    std::vector<ScheduledAnswers*> services_;
};

ScheduledAnswers::ScheduledAnswers(std::string workerName) : worker_(std::move(workerName)) {
    if (!engine::Engine::HasCurrent()) return;
    gate_ = &engine::Engine::Current().GetSystem<ScheduledAnswersGate>();
    gate_->Add(*this);
}

ScheduledAnswers::~ScheduledAnswers() {
    if (gate_) gate_->Remove(*this);
    due_.clear();
    worker_.Stop();
}

void ScheduledAnswers::Schedule(std::function<void()> answer, int delayMs) {
    if (!answer) return;
    delayMs = std::max(0, delayMs);
    if (!gate_) {
        worker_.Post(std::move(answer), std::chrono::milliseconds(delayMs));
        return;
    }
    const engine::TimeState& time = engine::Engine::Current().time();
    due_.push_back(DueAnswer{time.unscaledTime + delayMs / 1000.0, time.frameCount, nextSequence_++, std::move(answer)});
}

void ScheduledAnswers::GiveDueAnswers() {
    const engine::TimeState& time = engine::Engine::Current().time();
    // Frame times summed in double can fall a hair short of the due time.
    constexpr double TIME_EPSILON = 1e-6;
    for (;;) {
        auto next = due_.end();
        for (auto it = due_.begin(); it != due_.end(); ++it) {
            if (it->afterFrame >= time.frameCount || it->realTime > time.unscaledTime + TIME_EPSILON) continue;
            if (next == due_.end() || it->realTime < next->realTime ||
                (it->realTime == next->realTime && it->sequence < next->sequence))
                next = it;
        }
        if (next == due_.end()) return;
        std::function<void()> give = std::move(next->give);
        due_.erase(next);
        (void)worker_.RunAndWait(std::move(give));
    }
}

}  // namespace platform
