// The performance metrics' calculations, read off the engine and the process.
#include "sdk/PerformanceMetrics.h"

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace beacon {

namespace {

// Computes performance figures from three sources: frame times from the engine's clock, walks over
// the scene objects, and readings of the process's allocator and clocks. Each Calculate here
// leaves its result in _cachedValue. The averages, the collection count and processor use also
// carry state from call to call, so their results depend on when and how often they are
// calculated; the two averages need one call per frame. Without a current engine the scene counts
// are 0.
double ProcessCpuSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double WallSeconds() {
    // The steady clock is not moved by changes to the system time, so a later reading is never
    // smaller. Its starting point is arbitrary: only differences between two readings mean
    // something.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Visits every scene object of the current engine (none without one).
template <class Visit>
void ForEachSceneObject(Visit visit) {
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine::Current().ForEachScene([&](engine::Scene& scene) { scene.ForEachObject(visit); });
}

}  // namespace

void AverageFPSMetric::Calculate() {
    ++frames_;
    totalSeconds_ += engine::Time::unscaledDeltaTime();
    // Divides the frame count by the summed time instead of averaging per-frame rates: frames of
    // 0.01 s and 0.03 s give 2 / 0.04 = 50, not the 66.7 that averaging 100 and 33.3 would give.
    _cachedValue = totalSeconds_ > 0.0 ? static_cast<float>(static_cast<double>(frames_) / totalSeconds_) : 0.0f;
}

void CurrentFPSMetric::Calculate() {
    const float frame = engine::Time::unscaledDeltaTime();
    _cachedValue = frame > 0.0f ? 1.0f / frame : 0.0f;
}

void AverageUpdateTimeMetric::Calculate() {
    ++frames_;
    totalSeconds_ += engine::Time::unscaledDeltaTime();
    // frames_ was raised just above, so the divisor is at least 1 even on the first call.
    _cachedValue = static_cast<float>(totalSeconds_ / static_cast<double>(frames_));
}

void RigidbodyCountMetric::Calculate() {
    std::vector<engine::Rigidbody*> bodies;
    // Without a current engine the list stays empty and the count is 0.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().FindObjectsOfType(bodies);
    _cachedValue = static_cast<int>(bodies.size());
}

void MemoryUsageMetric::Calculate() {
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that the allocator maps separately are counted in hblkhd, not in uordblks, so
    // both are needed.
    _cachedValue = static_cast<int64_t>(info.uordblks + info.hblkhd);
}

void ActiveSceneObjectsCountMetric::Calculate() {
    int count = 0;
    ForEachSceneObject([&](engine::GameObject& object) { count += object.activeInHierarchy() ? 1 : 0; });
    _cachedValue = count;
}

void SceneObjectCountMetric::Calculate() {
    int count = 0;
    ForEachSceneObject([&](engine::GameObject&) { ++count; });
    _cachedValue = count;
}

void GarbageCollectionMetric::Calculate() {
    // No collector runs here: every generation's count stays 0.
    const std::array<int64_t, 3> now{0, 0, 0};
    int64_t sum = 0;
    for (size_t generation = 0; generation < now.size(); ++generation) {
        // The growth must be added before last_ takes the new count, or the difference would be 0.
        totals_[generation] += now[generation] - last_[generation];
        last_[generation] = now[generation];
        sum += totals_[generation];
    }
    _cachedValue = static_cast<int>(sum);
}

void VerticesCountMetric::Calculate() {
    int64_t count = 0;
    ForEachSceneObject([&](engine::GameObject& object) {
        if (!object.GetComponent<engine::MeshRenderer>()) return;
        const engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
        // Counted per object, so a mesh shared by two objects adds its vertices twice.
        if (filter && filter->mesh) count += static_cast<int64_t>(filter->mesh->vertices.size());
    });
    _cachedValue = static_cast<int>(count);
}

CPUUsageMetric::CPUUsageMetric(MetricTiming timing, float updateInterval)
    : PerformanceMetricBase(timing, updateInterval), lastCpuSeconds_(ProcessCpuSeconds()), lastWallSeconds_(WallSeconds()) {}

void CPUUsageMetric::Calculate() {
    const double cpu = ProcessCpuSeconds();
    const double wall = WallSeconds();
    const double wallSpent = wall - lastWallSeconds_;
    const unsigned processors = std::thread::hardware_concurrency();
    const double cpuSpent = cpu - lastCpuSeconds_;
    // Both readings move forward together, so the next call measures processor and wall time over
    // the same span.
    lastCpuSeconds_ = cpu;
    lastWallSeconds_ = wall;
    // With 0.5 s of processor time in 1 s on 4 processors this gives 0.5 / (1 × 4) × 100 = 12.5.
    // hardware_concurrency may return 0 when the count is unknown.
    _cachedValue = wallSpent > 0.0 && processors > 0
                       ? static_cast<float>(cpuSpent / (wallSpent * static_cast<double>(processors)) * 100.0)
                       : 0.0f;
}

}  // namespace beacon
