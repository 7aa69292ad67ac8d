// TestAdService: requests, the panel's outcome, and answers from the worker.
#include "platform/TestAdService.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/TestAdPanel.h"

namespace platform {

namespace {
void LogLine(std::string_view message) { engine::Log::Info(std::string("TestAdService | ").append(message)); }
}  // namespace

// The engine's per-frame call into every service of that engine. Last of the systems, so that
// creating it from inside another system's phase does not move the others.
class TestAdAnswerGate : public engine::EngineSystem {
public:
    ~TestAdAnswerGate() override {
        for (TestAdService* service : services_) service->gate_ = nullptr;
    }
    int order() const override { return 2000; }
    // The answers' callbacks run on the workers, so none can add or remove a service meanwhile.
    void OnInput() override {
        for (TestAdService* service : services_) service->GiveDueAnswers();
    }
    void Add(TestAdService& service) { services_.push_back(&service); }
    void Remove(TestAdService& service) { std::erase(services_, &service); }

private:
    std::vector<TestAdService*> services_;
};

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

const char* TestAdModeName(TestAdMode mode) {
    switch (mode) {
        case TestAdMode::Fill: return "Fill";
        case TestAdMode::Fail: return "Fail";
        case TestAdMode::NoFill: return "NoFill";
    }
    return "Unknown";
}

TestAdService::TestAdService(TestAdSettings settings) : settings_(settings) {
    if (!engine::Engine::HasCurrent()) return;
    gate_ = &engine::Engine::Current().GetSystem<TestAdAnswerGate>();
    gate_->Add(*this);
}

TestAdService::~TestAdService() {
    if (TestAdPanel* panel = panel_.Get()) {
        panel->Detach();
        if (!panel->gameObject().IsDestroyPending()) engine::Destroy(&panel->gameObject());
        if (shownCallback_) LogLine("destroyed while " + shownDescription_ + " was showing: no answer");
    }
    if (gate_) gate_->Remove(*this);
    const size_t undue = due_.size();
    due_.clear();
    if (const size_t dropped = undue + worker_.Stop())
        LogLine("destroyed with " + std::to_string(dropped) + " answer(s) pending: dropped");
}

void TestAdService::Show(AdKind kind, std::string_view placement, AnswerCallback callback) {
    const std::string description = std::string(AdKindName(kind)) + " '" + std::string(placement) + "'";
    if (settings_.mode == TestAdMode::NoFill) {
        Answer(std::move(callback), false, "no fill for " + description);
        return;
    }
    if (settings_.mode == TestAdMode::Fail) {
        Answer(std::move(callback), false, "display failed for " + description);
        return;
    }
    if (panel_) {
        Answer(std::move(callback), false, description + " refused: " + shownDescription_ + " is showing");
        return;
    }
    shownCallback_ = std::move(callback);
    shownDescription_ = description;
    panel_ = engine::Ref<TestAdPanel>(&TestAdPanel::Create(*this, kind, std::string(placement), settings_.countdownSeconds));
    LogLine("showing " + description);
}

void TestAdService::OnPanelFinished(bool success, std::string_view reason) {
    panel_.Reset();
    Answer(std::move(shownCallback_), success, shownDescription_ + " " + std::string(reason));
    shownCallback_ = nullptr;
}

void TestAdService::Answer(AnswerCallback callback, bool success, std::string_view what) {
    // Logged here on the main thread; the worker only calls back.
    LogLine(std::string(what) + ": answering " + (success ? "success" : "fail") + " in " +
            std::to_string(settings_.answerDelayMs) + " ms");
    if (!callback) return;
    CallLater([callback = std::move(callback), success] { callback(success); }, settings_.answerDelayMs);
}

void TestAdService::CallLater(std::function<void()> job, int delayMs) {
    if (!job) return;
    delayMs = std::max(0, delayMs);
    if (!gate_) {
        // No engine to count frames: the worker answers on its own clock.
        worker_.Post(std::move(job), std::chrono::milliseconds(delayMs));
        return;
    }
    const engine::TimeState& time = engine::Engine::Current().time();
    due_.push_back(DueAnswer{time.unscaledTime + delayMs / 1000.0, time.frameCount, nextSequence_++, std::move(job)});
}

void TestAdService::GiveDueAnswers() {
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
        worker_.RunAndWait(std::move(give));
    }
}

}  // namespace platform
