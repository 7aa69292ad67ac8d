// BeaconPerformanceTracker: metric updates, periodic samples and the tracked data.
#include "sdk/BeaconPerformanceTracker.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/Clock.h"
#include "engine/Time.h"

namespace beacon {

// Samples metrics into a map from UTC second to a JSON object of values. StartTracking takes over
// the metric list, OnUpdate advances the metrics each frame and saves when the interval has run
// out, and GetTrackedData copies the map out as an array, leaving the stored samples in place.
// Periodic, manual and read-time saves all pass through StoreMetric, so they share its rules.
const char* TrackingTypeName(TrackingType type) {
    switch (type) {
        case TrackingType::Fps: return "Fps";
        case TrackingType::Battery: return "Battery";
        case TrackingType::System: return "System";
    }
    return "Unknown";
}

std::string BeaconPerformanceTracker::SampleKeyNow() {
    const engine::DateTime now = engine::Clock::UtcNow();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", now.year, now.month, now.day, now.hour, now.minute,
                       now.second);
}

void BeaconPerformanceTracker::StartTracking(MetricList metrics, SaveDataType saveDataType, float saveInterval) {
    _activeMetrics = std::move(metrics);
    _saveDataType = saveDataType;
    _saveInterval = saveInterval;
    _elapsedSaveTime = 0.0f;
    // Whole seconds since start-up, not a calendar time: 12.9 becomes 12.
    _trackingStartTime = static_cast<int64_t>(std::floor(engine::Time::realtimeSinceStartup()));
    if (_saveDataType == SaveDataType::Manual) SaveMetrics();
}

void BeaconPerformanceTracker::SaveMetrics() {
    for (const std::unique_ptr<PerformanceMetricBase>& metric : _activeMetrics) StoreMetric(*metric);
}

void BeaconPerformanceTracker::StoreMetric(PerformanceMetricBase& metric) {
    // An on-get metric is calculated just before its cached value is read; the others are stored
    // with the value they already hold.
    if (metric.IsOnGet()) metric.Calculate();
    nlohmann::ordered_json& sample = _trackData[SampleKeyNow()];
    if (!sample.is_object()) sample = nlohmann::ordered_json::object();
    const std::string key = metric.Key();
    // If SaveMetrics and GetTrackedData fall in one second, the on-get metrics are calculated
    // twice but the earlier values stay.
    if (!sample.contains(key)) sample[key] = MetricValueToJson(metric.CachedValue());
}

nlohmann::ordered_json BeaconPerformanceTracker::GetTrackedData() {
    for (const std::unique_ptr<PerformanceMetricBase>& metric : _activeMetrics)
        if (metric->IsOnGet()) StoreMetric(*metric);
    nlohmann::ordered_json samples = nlohmann::ordered_json::array();
    // The map is ordered by its keys, and the fixed-width time text sorts as time does.
    for (const auto& [createdAt, values] : _trackData) {
        // A copy, so that "CreatedAt" never enters the stored sample as if it were a metric.
        nlohmann::ordered_json sample = values;
        sample["CreatedAt"] = createdAt;
        samples.push_back(std::move(sample));
    }
    return samples;
}

void BeaconPerformanceTracker::OnUpdate() {
    const float frame = engine::Time::unscaledDeltaTime();
    for (const std::unique_ptr<PerformanceMetricBase>& metric : _activeMetrics) metric->Update(frame);
    // The metrics have already advanced here, so an interval of zero or less stops only the
    // saving.
    if (_saveDataType != SaveDataType::Periodic || _saveInterval <= 0.0f) return;
    _elapsedSaveTime += frame;
    if (_elapsedSaveTime >= _saveInterval) {
        SaveMetrics();
        // The overshoot is dropped: with an interval of 1.0 and frames of 0.4 the save comes at
        // 1.2, and one frame of 5 seconds gives one sample, not five.
        _elapsedSaveTime = 0.0f;
    }
}

}  // namespace beacon
