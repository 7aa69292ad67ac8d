// A local stand-in for the Firebase Analytics service, recording every call it receives
// (AnalyticsRecorder, file "firebase.jsonl").
//
// Implements: the asynchronous dependency check, answered from a worker thread with a configured
// status after a configured delay of frame time, or never; user properties, the user id, the
// collection switch, the default instance and events with typed parameters (text, integer,
// floating point). Each event is recorded with "collectionEnabled" as it stood. Deliberately not:
// sessions, batching, sending anywhere, any other Firebase product.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/AnalyticsRecorder.h"
#include "platform/ScheduledAnswers.h"

namespace platform {

enum class FirebaseDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
// The enumerator's name, e.g. "UnavailableMissing".
const char* FirebaseDependencyStatusName(FirebaseDependencyStatus status);

struct FirebaseSettings {
    FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;
    bool dependencyCheckAnswers = true;  // false: the check never answers
    int dependencyCheckDelayMs = 50;     // frame (real) time from the request to the answer
};

struct FirebaseParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

// The default instance the adapter keeps once the dependencies are available.
struct FirebaseApp {
    std::string name = "[DEFAULT]";
};

// Main thread, except the dependency check's callback, which runs on the service's worker.
class FirebaseAnalyticsService {
public:
    using DependencyCallback = std::function<void(FirebaseDependencyStatus status)>;

    explicit FirebaseAnalyticsService(FirebaseSettings settings = {});

    const FirebaseSettings& settings() const { return settings_; }
    // Applies to the next dependency check.
    void SetSettings(const FirebaseSettings& settings) { settings_ = settings; }

    void CheckAndFixDependenciesAsync(DependencyCallback callback);
    FirebaseApp& DefaultInstance();
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetUserId(const std::string& userId);
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters = {});

    bool analyticsCollectionEnabled() const { return collectionEnabled_; }
    AnalyticsRecorder& recorder() { return recorder_; }
    // The worker's id once it has answered a check.
    std::thread::id workerThreadId() const { return answers_.workerThreadId(); }

private:
    FirebaseSettings settings_;
    FirebaseApp app_;
    bool collectionEnabled_ = true;
    AnalyticsRecorder recorder_;
    ScheduledAnswers answers_{"FirebaseAnalyticsService"};  // last: joined before the rest goes
};

}  // namespace platform
