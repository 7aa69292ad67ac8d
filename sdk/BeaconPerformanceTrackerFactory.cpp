// BeaconPerformanceTrackerFactory: trackers by id and the metrics of each tracking type.
#include "sdk/BeaconPerformanceTrackerFactory.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "sdk/PerformanceMetrics.h"

namespace beacon {

// Keeps at most one registered tracker per id. CreateTracker looks the id up first and, when it is
// free, builds the scene object, fills in id and type, starts tracking with the list from
// GetMetrics and registers the tracker last. Both creation and destruction go through GetTracker,
// which drops stale entries on the way. The map holds only handles, so removing an entry does not
// destroy a tracker.
BeaconPerformanceTracker& BeaconPerformanceTrackerFactory::CreateTracker(engine::Transform* parent, const std::string& id,
                                                                         TrackingType type, SaveDataType saveDataType,
                                                                         float saveInterval) {
    if (BeaconPerformanceTracker* existing = GetTracker(id)) {
        engine::Log::Warning(fmt::format("Tracker with ID '{0}' already exists. : {1}", id, existing->name()));
        return *existing;
    }
    engine::GameObject& object = engine::CreateGameObject(fmt::format("Tracker_{}_{}", TrackingTypeName(type), id), parent);
    BeaconPerformanceTracker& tracker = object.AddComponent<BeaconPerformanceTracker>();
    tracker.id = id;
    tracker.type = type;
    // A Manual tracker takes its first sample inside this call, before it can be found by id.
    tracker.StartTracking(GetMetrics(type, saveDataType, saveInterval), saveDataType, saveInterval);
    trackers[id] = engine::Ref<BeaconPerformanceTracker>(&tracker);
    return tracker;
}

BeaconPerformanceTracker* BeaconPerformanceTrackerFactory::GetTracker(const std::string& id) {
    auto it = trackers.find(id);
    if (it == trackers.end()) return nullptr;
    BeaconPerformanceTracker* tracker = it->second.Get();
    // Destruction is deferred, so a handle can still resolve while its tracker or object is on the
    // way out. Counting that as absent lets the id be used again in the same frame.
    if (!tracker || tracker->IsDestroyPending() || tracker->gameObject().IsDestroyPending()) {
        trackers.erase(it);
        return nullptr;
    }
    return tracker;
}

void BeaconPerformanceTrackerFactory::DestroyTracker(const std::string& id) {
    BeaconPerformanceTracker* tracker = GetTracker(id);
    if (!tracker) {
        engine::Log::Warning("Tracker with ID '" + id + "' does not exist.");
        return;
    }
    engine::Destroy(&tracker->gameObject());
    // The entry goes at once although the object lives until the end of the frame.
    trackers.erase(id);
}

MetricList BeaconPerformanceTrackerFactory::GetMetrics(TrackingType type, SaveDataType saveDataType, float saveInterval) {
    MetricList metrics;
    // A value outside the enum, such as one cast from an integer, gets an empty list: the tracker
    // is still created but has nothing to store.
    if (saveDataType != SaveDataType::Periodic && saveDataType != SaveDataType::Manual) return metrics;
    const bool periodic = saveDataType == SaveDataType::Periodic;
    const MetricTiming sampled = periodic ? MetricTiming::Periodic : MetricTiming::OnGet;
    switch (type) {
        case TrackingType::Fps:
            // An average has to see each frame, so its timing ignores the save type. A Manual Fps
            // tracker therefore pairs an EveryFrame metric with an OnGet one.
            metrics.push_back(std::make_unique<AverageFPSMetric>(MetricTiming::EveryFrame));
            metrics.push_back(std::make_unique<CurrentFPSMetric>(sampled, saveInterval));
            break;
        case TrackingType::Battery:
            metrics.push_back(std::make_unique<BatteryLevel>(sampled, saveInterval));
            metrics.push_back(std::make_unique<BatteryStatusMetric>(sampled, saveInterval));
            break;
        case TrackingType::System:
            metrics.push_back(std::make_unique<GarbageCollectionMetric>(sampled, saveInterval));
            metrics.push_back(std::make_unique<MemoryUsageMetric>(sampled, saveInterval));
            break;
    }
    return metrics;
}

}  // namespace beacon
