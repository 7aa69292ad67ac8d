// A local stand-in for an advertisement mediation service: shows a real on-screen test
// advertisement and answers each request from a worker thread, as a mediation service does.
//
// Implements: interstitial and rewarded advertisements with a placement name; a full-screen panel
// that takes every touch while it is up; a rewarded countdown on the engine's real time (closing
// before it ends earns nothing); configurable outcomes (filled, display failure, no fill) and
// answer delay. Deliberately not: banners, preloading and readiness queries, frequency caps,
// revenue reports.
//
// Timing: an answer is due a delay of the engine's real time after it was decided, and it is given
// in the first later frame whose real time has reached that point, before the frame's updates. The
// main thread waits there for the worker to give it, so the frame that sees an answer depends on
// the frames' times only: in the window that is the real clock, headless the stepped frames, which
// a busy machine cannot change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Object.h"
#include "platform/ScheduledAnswers.h"

namespace platform {

class TestAdPanel;

enum class AdKind : uint8_t { Interstitial, Rewarded };
// "Interstitial" / "Rewarded".
const char* AdKindName(AdKind kind);

enum class TestAdMode : uint8_t {
    Fill,    // an advertisement is shown; its outcome depends on how it is closed
    Fail,    // the display fails: answers Fail without showing anything
    NoFill,  // no advertisement is available: answers Fail without showing anything
};
// "Fill" / "Fail" / "NoFill".
const char* TestAdModeName(TestAdMode mode);

struct TestAdSettings {
    TestAdMode mode = TestAdMode::Fill;
    float countdownSeconds = 5.0f;  // real time a rewarded advertisement must stay up to earn its reward
    int answerDelayMs = 100;        // real time from the outcome to the frame that gets the answer
};

// Used on the main thread (Show, settings, destruction) of the engine that is current when it is
// created, which must outlive it; answers come on the service's own worker thread, never inside Show.
class TestAdService {
public:
    // Receives true when the advertisement was shown to the end (a rewarded one: its reward is
    // earned), false otherwise. Called once per Show, on the worker thread.
    using AnswerCallback = std::function<void(bool success)>;

    explicit TestAdService(TestAdSettings settings = {});
    // Closes an open panel and joins the worker: answers not yet given are dropped uncalled.
    ~TestAdService();
    TestAdService(const TestAdService&) = delete;
    TestAdService& operator=(const TestAdService&) = delete;

    const TestAdSettings& settings() const { return settings_; }
    // Applies to the next Show.
    void SetSettings(const TestAdSettings& settings) { settings_ = settings; }

    // Shows an advertisement of `kind` for `placement`. With Fill it opens the panel (in the scene
    // that survives loads) and answers when the panel is closed; a Show while a panel is up answers
    // Fail at once, as does every Show with Fail or NoFill.
    void Show(AdKind kind, std::string_view placement, AnswerCallback callback);

    bool isShowing() const { return static_cast<bool>(panel_); }
    // The panel on screen for this service, or nullptr.
    TestAdPanel* panel() const { return panel_.Get(); }
    // Answers decided and not yet given.
    size_t pendingAnswerCount() const { return answers_.pendingCount(); }
    // The worker's id once it has started (with the first answer).
    std::thread::id workerThreadId() const { return answers_.workerThreadId(); }
    // Runs `job` on the worker once `delayMs` of the engine's real time have passed, at the same
    // frame-fixed point and in the same order as the answers (a stand-in built on this service
    // gives its other callbacks this way). Main thread.
    void CallLater(std::function<void()> job, int delayMs);

private:
    friend class TestAdPanel;
    // From the panel when it closes (or goes away): answers the shown advertisement.
    void OnPanelFinished(bool success, std::string_view reason);
    void Answer(AnswerCallback callback, bool success, std::string_view what);

    TestAdSettings settings_;
    engine::Ref<TestAdPanel> panel_;
    AnswerCallback shownCallback_;
    std::string shownDescription_;  // "Rewarded 'placement'", for the log
    // Answers decided and waiting for their frame, given on the service's worker (each answer due
    // by a frame, in the order they fell due, before the frame's updates). Last: joined first.
    ScheduledAnswers answers_{"TestAdService"};
};

}  // namespace platform
