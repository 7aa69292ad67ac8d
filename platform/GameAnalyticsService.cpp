// GameAnalyticsService: every call becomes one record.
#include "platform/GameAnalyticsService.h"

namespace platform {

// Records every call made to the service and keeps two flags, initialised and submission enabled.
// Neither flag stops a call: events are recorded before initialisation and with submission off
// alike. What the submission switch changes is the "submitted" mark that progression and design
// events carry, taken at the moment they arrive.
const char* GameAnalyticsProgressionStatusName(GameAnalyticsProgressionStatus status) {
    switch (status) {
        case GameAnalyticsProgressionStatus::Undefined: return "Undefined";
        case GameAnalyticsProgressionStatus::Start: return "Start";
        case GameAnalyticsProgressionStatus::Complete: return "Complete";
        case GameAnalyticsProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

void GameAnalyticsService::Initialize() {
    initialized_ = true;
    recorder_.Record({{"call", "initialize"}});
}

void GameAnalyticsService::SetEnabledEventSubmission(bool enabled) {
    submissionEnabled_ = enabled;
    recorder_.Record({{"call", "setEnabledEventSubmission"}, {"enabled", enabled}});
}

void GameAnalyticsService::SetCustomUserId(const std::string& userId) {
    recorder_.Record({{"call", "setCustomUserId"}, {"userId", userId}});
}

void GameAnalyticsService::AddProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression01,
                                               const std::optional<std::string>& progression02) {
    AnalyticsRecord record{{"call", "addProgressionEvent"},
                           {"status", GameAnalyticsProgressionStatusName(status)},
                           {"progression01", progression01}};
    // An absent second part leaves the key out altogether, while an empty text that was passed is
    // still written.
    if (progression02) record["progression02"] = *progression02;
    record["submitted"] = submissionEnabled_;
    recorder_.Record(std::move(record));
}

void GameAnalyticsService::AddDesignEvent(const std::string& eventName, std::optional<float> value) {
    AnalyticsRecord record{{"call", "addDesignEvent"}, {"eventName", eventName}};
    // Tests for presence, not for zero, so a value of 0 is recorded.
    if (value) record["value"] = *value;
    // Read at call time; switching submission later does not alter records already made.
    record["submitted"] = submissionEnabled_;
    recorder_.Record(std::move(record));
}

}  // namespace platform
