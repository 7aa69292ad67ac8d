// The SDK's performance-tracking operations: start, read, end and sample a tracker by id, and hand
// its samples to Beaconlytics as a performance event. Nothing is tracked on a development host.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "sdk/BeaconPerformanceTracker.h"

namespace beacon {

// Main thread. Trackers are created under the facade's scene object (the active scene's top before
// the facade exists).
class PerformanceTrackingClass {
public:
    explicit PerformanceTrackingClass(std::string debugName) : debugName_(std::move(debugName)) {}

    void PerformanceTrackingStart(const std::string& trackerId, TrackingType type, SaveDataType saveDataType,
                                  float saveInterval);
    // The tracker's samples (an array); with `cleanup` they are also sent and cleared. Empty for an
    // unknown tracker.
    nlohmann::ordered_json PerformanceTrackingGetData(const std::string& trackerId, bool cleanup);
    // Sends the tracker's samples and destroys it.
    void PerformanceTrackingEnd(const std::string& trackerId);
    void SaveMetrics(const std::string& trackerId);
    void ClearWithoutSaving(const std::string& trackerId);
    bool IsTrackerExists(const std::string& trackerId) const;

private:
    void Log(const std::string& message) const;
    // To the Beaconlytics performance slot, when registered.
    static void Send(const BeaconPerformanceTracker& tracker, const nlohmann::ordered_json& samples);

    std::string debugName_;
};

}  // namespace beacon
