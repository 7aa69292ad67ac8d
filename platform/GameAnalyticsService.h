// A local stand-in for the GameAnalytics service: the component its adapter finds on the service's
// scene object, recording every call it receives (AnalyticsRecorder, file "gameanalytics.jsonl").
//
// Implements: initialisation, the event-submission switch, the custom user id, progression events
// (a status and up to two parts) and design events (a key with an optional value). Each event is
// recorded with "submitted": whether submission was switched on when it arrived. Deliberately
// not: sessions, batching, sending anywhere, business or resource events.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "platform/AnalyticsRecorder.h"

namespace platform {

enum class GameAnalyticsProgressionStatus { Undefined, Start, Complete, Fail };
// "Undefined" / "Start" / "Complete" / "Fail".
const char* GameAnalyticsProgressionStatusName(GameAnalyticsProgressionStatus status);

// Main thread.
class GameAnalyticsService : public engine::Behaviour {
public:
    GameAnalyticsService() : recorder_("gameanalytics") {}

    void Initialize();
    void SetEnabledEventSubmission(bool enabled);
    void SetCustomUserId(const std::string& userId);
    void AddProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression01,
                             const std::optional<std::string>& progression02 = std::nullopt);
    void AddDesignEvent(const std::string& eventName, std::optional<float> value = std::nullopt);

    bool isInitialized() const { return initialized_; }
    bool eventSubmissionEnabled() const { return submissionEnabled_; }
    AnalyticsRecorder& recorder() { return recorder_; }

private:
    bool initialized_ = false;
    bool submissionEnabled_ = true;
    AnalyticsRecorder recorder_;
};

// The service's second component, which its adapter expects beside the main one; the real service
// reports its own periodic events from it. Here it holds nothing.
class GameAnalyticsSpecialEvents : public engine::Behaviour {};

}  // namespace platform
