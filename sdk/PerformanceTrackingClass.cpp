// PerformanceTrackingClass: the tracker operations, with their start and end logs.
#include "sdk/PerformanceTrackingClass.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"
#include "sdk/BeaconPerformanceTrackerFactory.h"

namespace beacon {

namespace {

// Runs the tracker operations by id: each call looks the tracker up in the factory, acts on it
// and, for reading with cleanup and for ending, passes its samples to the Beaconlytics slot. No
// tracker pointer is kept between calls, so an id whose tracker is gone is simply not found. On a
// development host the operations return before logging or touching the factory. Sending has to
// come before clearing or destroying, because it uses the tracker's samples, type and id.
engine::Transform* FacadeTransform() {
    Beacon* facade = Beacon::InstanceIfCreated();
    return facade ? &facade->transform() : nullptr;
}

}  // namespace

// The messages passed in begin with a dot, which joins them to the debug name.
void PerformanceTrackingClass::Log(const std::string& message) const { engine::Log::Info(debugName_ + message); }

void PerformanceTrackingClass::Send(const BeaconPerformanceTracker& tracker, const nlohmann::ordered_json& samples) {
    // The slot may be empty, and calling an empty one would fail; the samples are then not sent.
    if (Beacon::Beaconlytics.ActionPerformanceMetrics)
        Beacon::Beaconlytics.ActionPerformanceMetrics(TrackingTypeName(tracker.type), tracker.id, samples);
}

void PerformanceTrackingClass::PerformanceTrackingStart(const std::string& trackerId, TrackingType type,
                                                        SaveDataType saveDataType, float saveInterval) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    Log(".ANALYTICS_PerformanceTrackingStart start for " + trackerId);
    // A null parent is passed while the facade does not exist yet.
    BeaconPerformanceTrackerFactory::CreateTracker(FacadeTransform(), trackerId, type, saveDataType, saveInterval);
    Log(".ANALYTICS_PerformanceTrackingStart end for " + trackerId);
}

nlohmann::ordered_json PerformanceTrackingClass::PerformanceTrackingGetData(const std::string& trackerId, bool cleanup) {
    nlohmann::ordered_json samples = nlohmann::ordered_json::array();
    if (BeaconEnvironment::IsDevelopmentHost()) return samples;
    Log(".ANALYTICS_PerformanceTrackingGet start for " + trackerId);
    if (BeaconPerformanceTracker* tracker = BeaconPerformanceTrackerFactory::GetTracker(trackerId)) {
        // Taken before the cleanup below, so the caller still receives the samples that are
        // cleared from the tracker.
        samples = tracker->GetTrackedData();
        if (cleanup) {
            Send(*tracker, samples);
            // The tracker itself stays registered and can be read again under the same id, unlike
            // after PerformanceTrackingEnd.
            tracker->ClearWithoutSaving();
        }
    } else {
        Log(".ANALYTICS_PerformanceTrackingGet: " + trackerId + " does not exist");
    }
    Log(".ANALYTICS_PerformanceTrackingGet end for " + trackerId);
    return samples;
}

void PerformanceTrackingClass::PerformanceTrackingEnd(const std::string& trackerId) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    Log(".ANALYTICS_PerformanceTrackingEnd start for " + trackerId);
    if (BeaconPerformanceTracker* tracker = BeaconPerformanceTrackerFactory::GetTracker(trackerId)) {
        // Send reads the tracker's type and id through a reference, so the tracker must still be
        // alive here. An unknown id sends nothing and leaves just the start and end logs.
        Send(*tracker, tracker->GetTrackedData());
        BeaconPerformanceTrackerFactory::DestroyTracker(trackerId);
    }
    Log(".ANALYTICS_PerformanceTrackingEnd end for " + trackerId);
}

void PerformanceTrackingClass::SaveMetrics(const std::string& trackerId) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    // An unknown id is ignored without a log, as in ClearWithoutSaving.
    if (BeaconPerformanceTracker* tracker = BeaconPerformanceTrackerFactory::GetTracker(trackerId)) tracker->SaveMetrics();
}

void PerformanceTrackingClass::ClearWithoutSaving(const std::string& trackerId) {
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    if (BeaconPerformanceTracker* tracker = BeaconPerformanceTrackerFactory::GetTracker(trackerId))
        tracker->ClearWithoutSaving();
}

bool PerformanceTrackingClass::IsTrackerExists(const std::string& trackerId) const {
    // On a development host the answer is true for any id, although PerformanceTrackingStart
    // creates no tracker there.
    return BeaconEnvironment::IsDevelopmentHost() || BeaconPerformanceTrackerFactory::GetTracker(trackerId) != nullptr;
}

}  // namespace beacon
