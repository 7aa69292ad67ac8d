// A performance tracker: samples its metrics into records keyed by the UTC second they were taken,
// periodically or when asked, until they are read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "sdk/PerformanceMetricBase.h"

namespace beacon {

enum class TrackingType : int { Fps = 0, Battery = 1, System = 2 };
// "Fps", "Battery", "System".
const char* TrackingTypeName(TrackingType type);

enum class SaveDataType : int { Periodic = 0, Manual = 1 };

using MetricList = std::vector<std::unique_ptr<PerformanceMetricBase>>;

// A component on its own scene object, made and registered by BeaconPerformanceTrackerFactory.
// Frame durations are real (unscaled) time, so a paused game keeps sampling.
class BeaconPerformanceTracker : public engine::Behaviour {
public:
    // The current UTC second as "yyyy-MM-dd HH:mm:ss" (ASCII digits, whatever the locale).
    static std::string SampleKeyNow();

    std::string id;
    TrackingType type = TrackingType::Fps;

    // Replaces the metrics and starts over; a Manual tracker stores one sample at once.
    void StartTracking(MetricList metrics, SaveDataType saveDataType, float saveInterval);
    // Stores one sample of every metric now.
    void SaveMetrics();
    // Discards the samples (the metrics' running values stay).
    void ClearWithoutSaving() { _trackData.clear(); }
    // The on-get metrics are stored first; then every sample in time order, each with "CreatedAt".
    nlohmann::ordered_json GetTrackedData();

    size_t sampleCount() const { return _trackData.size(); }
    SaveDataType saveDataType() const { return _saveDataType; }
    float saveInterval() const { return _saveInterval; }
    int64_t trackingStartTime() const { return _trackingStartTime; }
    const MetricList& activeMetrics() const { return _activeMetrics; }

    void OnUpdate() override;

private:
    // Into the sample of this second; the first value of a metric in a second wins.
    void StoreMetric(PerformanceMetricBase& metric);

    SaveDataType _saveDataType = SaveDataType::Periodic;
    float _saveInterval = 1.0f;
    float _elapsedSaveTime = 0.0f;
    int64_t _trackingStartTime = 0;
    std::map<std::string, nlohmann::ordered_json> _trackData;  // sample time text -> metric key -> value
    MetricList _activeMetrics;
};

}  // namespace beacon
