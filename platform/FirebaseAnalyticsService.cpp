// FirebaseAnalyticsService: the scripted dependency check and one record per call.
#include "platform/FirebaseAnalyticsService.h"

#include <utility>

namespace platform {

// Turns each analytics call into one record and answers the dependency check from a script held in
// the settings. Records are written at once by the calling thread, while the check's answer goes
// through the scheduled answers and reaches its callback on the worker. The collection switch
// holds no event back: its current state is stored and stamped on every event recorded after it.
const char* FirebaseDependencyStatusName(FirebaseDependencyStatus status) {
    switch (status) {
        case FirebaseDependencyStatus::Available: return "Available";
        case FirebaseDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case FirebaseDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case FirebaseDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case FirebaseDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case FirebaseDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case FirebaseDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case FirebaseDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

FirebaseAnalyticsService::FirebaseAnalyticsService(FirebaseSettings settings)
    : settings_(settings), recorder_("firebase") {}

void FirebaseAnalyticsService::CheckAndFixDependenciesAsync(DependencyCallback callback) {
    // One copy serves both the record and the answer, so the recorded status is the one the
    // callback gets.
    const FirebaseSettings settings = settings_;
    AnalyticsRecord record{{"call", "checkAndFixDependenciesAsync"}};
    record["answer"] = settings.dependencyCheckAnswers ? FirebaseDependencyStatusName(settings.dependencyStatus) : "never";
    recorder_.Record(std::move(record));
    // The record is already written here, so a check that never answers, or has no callback, still
    // leaves its trace.
    if (!settings.dependencyCheckAnswers || !callback) return;
    // The status is captured by value: a SetSettings before the answer comes changes only later
    // checks.
    answers_.Schedule([callback = std::move(callback), status = settings.dependencyStatus] { callback(status); },
                      settings.dependencyCheckDelayMs);
}

FirebaseApp& FirebaseAnalyticsService::DefaultInstance() {
    recorder_.Record({{"call", "defaultInstance"}});
    return app_;
}

void FirebaseAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    recorder_.Record({{"call", "setUserProperty"}, {"name", name}, {"value", value}});
}

void FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    recorder_.Record({{"call", "setAnalyticsCollectionEnabled"}, {"enabled", enabled}});
}

void FirebaseAnalyticsService::SetUserId(const std::string& userId) {
    recorder_.Record({{"call", "setUserId"}, {"userId", userId}});
}

void FirebaseAnalyticsService::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    // Starts as an object, so an event without parameters records an empty object.
    AnalyticsRecord typed = AnalyticsRecord::object();
    // Visiting the variant keeps each value's own type in the record; a repeated name overwrites
    // the earlier value.
    for (const FirebaseParameter& parameter : parameters)
        std::visit([&](const auto& value) { typed[parameter.name] = value; }, parameter.value);
    recorder_.Record({{"call", "logEvent"}, {"name", name}, {"parameters", std::move(typed)},
                      {"collectionEnabled", collectionEnabled_}});
}

}  // namespace platform
