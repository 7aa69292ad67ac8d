// Base of the performance metrics a tracker samples: when a metric computes (every frame, every
// interval, or only when read) and the value it computed last.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace beacon {

// The last computed value of a metric; monostate for a metric that computes nothing.
using MetricValue = std::variant<std::monostate, float, int, int64_t, std::string>;

// The value as it goes into a sample: a number, a string, or null.
nlohmann::ordered_json MetricValueToJson(const MetricValue& value);

// When a metric computes.
enum class MetricTiming : uint8_t {
    EveryFrame,  // every frame
    Periodic,    // when the frames' real time since the last calculation reaches the interval
    OnGet,       // only when its value is read
};

class PerformanceMetricBase {
public:
    explicit PerformanceMetricBase(MetricTiming timing = MetricTiming::OnGet, float updateInterval = 0.0f);
    virtual ~PerformanceMetricBase() = default;

    // The metric's name in a sample.
    virtual std::string Key() const = 0;
    // Computes and stores CachedValue.
    virtual void Calculate() = 0;

    // Once per frame with the frame's real (unscaled) duration.
    void Update(float frameSeconds);
    bool IsOnGet() const { return !_usePeriodicCalculation && !_useFrameBasedCalculation; }
    const MetricValue& CachedValue() const { return _cachedValue; }

protected:
    bool _usePeriodicCalculation = false;
    bool _useFrameBasedCalculation = false;
    float _updateInterval = 0.0f;
    float _timeSinceLastUpdate = 0.0f;
    MetricValue _cachedValue;
};

}  // namespace beacon
