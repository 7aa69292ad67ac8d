// The performance metrics: frame rate, frame time, memory, collections, processor use, scene
// counts and battery. Frame times are the frames' real durations, so a paused game (time scale 0)
// still measures.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sdk/PerformanceMetricBase.h"

namespace beacon {

// Frames ÷ their total real time since the metric was created (0 before any time passed).
class AverageFPSMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "AverageFPS"; }
    void Calculate() override;

private:
    int64_t frames_ = 0;
    double totalSeconds_ = 0.0;
};

// 1 ÷ the last frame's real duration, 0 when that is 0.
class CurrentFPSMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "CurrentFPS"; }
    void Calculate() override;
};

// Running mean of the frames' real durations since creation.
class AverageUpdateTimeMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "AverageUpdateTime"; }
    void Calculate() override;

private:
    int64_t frames_ = 0;
    double totalSeconds_ = 0.0;
};

// Physics bodies in the loaded scenes.
class RigidbodyCountMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "RigidbodyCount"; }
    void Calculate() override;
};

// Bytes the process's allocator hands out now.
class MemoryUsageMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "AllocatedMemoryInBytes"; }
    void Calculate() override;
};

class ActiveSceneObjectsCountMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "ActiveSceneObjectsCount"; }
    void Calculate() override;
};

// Scene objects, inactive ones included.
class SceneObjectCountMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "SceneObjectCount"; }
    void Calculate() override;
};

// Collections since creation: growth of each generation's count since the last calculation, summed.
// There is no collector here, so the counts stay 0.
class GarbageCollectionMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "GarbageCollectionCount"; }
    void Calculate() override;

private:
    std::array<int64_t, 3> last_{};  // the counts at creation, then at the last calculation
    std::array<int64_t, 3> totals_{};
};

// Explicit vertices of the meshes shown by mesh renderers (primitive parts are tessellated by the
// drawer and have none); renderers without a mesh are skipped.
class VerticesCountMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "VerticesCount"; }
    void Calculate() override;
};

// Processor time ÷ (wall time × processors) × 100 since the last calculation (or creation); 0 when
// no wall time passed or the processor count is unknown.
class CPUUsageMetric : public PerformanceMetricBase {
public:
    explicit CPUUsageMetric(MetricTiming timing = MetricTiming::OnGet, float updateInterval = 0.0f);
    std::string Key() const override { return "CPUUsagePercentage"; }
    void Calculate() override;

private:
    double lastCpuSeconds_ = 0.0;
    double lastWallSeconds_ = 0.0;
};

// Computes nothing.
class GPUUsageMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "GPUUsage"; }
    void Calculate() override {}
};

// Battery level × 100; a desktop has no battery reading, so -1 (unknown).
class BatteryLevel : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "BatteryLevel"; }
    void Calculate() override { _cachedValue = -1.0f; }
};

// The battery status's name; "Unknown" on a desktop.
class BatteryStatusMetric : public PerformanceMetricBase {
public:
    using PerformanceMetricBase::PerformanceMetricBase;
    std::string Key() const override { return "BatteryStatus"; }
    void Calculate() override { _cachedValue = std::string("Unknown"); }
};

}  // namespace beacon
