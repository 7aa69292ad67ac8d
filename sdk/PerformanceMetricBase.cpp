// PerformanceMetricBase: the per-frame schedule and the sample form of a value.
#include "sdk/PerformanceMetricBase.h"

#include <cmath>
#include <type_traits>

namespace beacon {

// Decides on each frame whether a metric recomputes, and converts a stored value to JSON for a
// sample. A metric that is neither periodic nor frame-based is left untouched by Update.
nlohmann::ordered_json MetricValueToJson(const MetricValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, float>) {
                // Not a JSON number: sent as null.
                if (!std::isfinite(v)) return nullptr;
                return v;
            } else {
                return v;
            }
        },
        value);
}

PerformanceMetricBase::PerformanceMetricBase(MetricTiming timing, float updateInterval)
    : _usePeriodicCalculation(timing == MetricTiming::Periodic),
      _useFrameBasedCalculation(timing == MetricTiming::EveryFrame),
      _updateInterval(updateInterval) {}

void PerformanceMetricBase::Update(float frameSeconds) {
    if (_useFrameBasedCalculation) {
        Calculate();
        return;
    }
    if (!_usePeriodicCalculation) return;
    _timeSinceLastUpdate += frameSeconds;
    // With an interval of 1.0 and frames of 0.4 the sum reaches 1.2 on the third frame and
    // Calculate runs once. An interval of zero computes every frame.
    if (_timeSinceLastUpdate >= _updateInterval) {
        Calculate();
        // Restarts from zero, not from the 0.2 left over.
        _timeSinceLastUpdate = 0.0f;
    }
}

}  // namespace beacon
