// TestAdService: requests, the panel's outcome, and answers from the worker.
#include "platform/TestAdService.h"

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

TestAdService::TestAdService(TestAdSettings settings) : settings_(settings) {}

TestAdService::~TestAdService() {
    if (TestAdPanel* panel = panel_.Get()) {
        // Detach clears the panel's owner pointer before its object is destroyed, so the panel is
        // not left pointing at a service that is going away.
        panel->Detach();
        if (!panel->gameObject().IsDestroyPending()) engine::Destroy(&panel->gameObject());
        if (shownCallback_) LogLine("destroyed while " + shownDescription_ + " was showing: no answer");
    }
    // The count is read in the destructor body while answers_ still exists; the member itself is
    // destroyed after the body ends.
    if (const size_t dropped = answers_.pendingCount())
        LogLine("destroyed with " + std::to_string(dropped) + " answer(s) pending: dropped");
}

void TestAdService::Show(AdKind kind, std::string_view placement, AnswerCallback callback) {
    const std::string description = std::string(AdKindName(kind)) + " '" + std::string(placement) + "'";
    // The mode is tested before the open panel, so after a switch to NoFill or Fail while an
    // advertisement is up, a new Show is refused without touching that panel or its waiting
    // callback.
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
    // Cleared first, so isShowing() is already false when the answer is queued and a new Show can
    // open its own panel.
    panel_.Reset();
    Answer(std::move(shownCallback_), success, shownDescription_ + " " + std::string(reason));
    // A moved-from std::function is left in an unspecified state. The explicit null matters
    // because the destructor tests shownCallback_ to tell whether an answer is still owed.
    shownCallback_ = nullptr;
}

void TestAdService::Answer(AnswerCallback callback, bool success, std::string_view what) {
    // Logged here on the main thread; the worker only calls back.
    LogLine(std::string(what) + ": answering " + (success ? "success" : "fail") + " in " +
            std::to_string(settings_.answerDelayMs) + " ms");
    // A request without a callback is still logged but queues nothing, so it does not add to
    // pendingAnswerCount().
    if (!callback) return;
    CallLater([callback = std::move(callback), success] { callback(success); }, settings_.answerDelayMs);
}

void TestAdService::CallLater(std::function<void()> job, int delayMs) { answers_.Schedule(std::move(job), delayMs); }

}  // namespace platform
