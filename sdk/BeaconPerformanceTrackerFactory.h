// The registry of performance trackers by id: creates each on a scene object of its own with the
// metrics of its tracking type, finds and destroys them.
#pragma once

#include <map>
#include <string>

#include "engine/Object.h"
#include "sdk/BeaconPerformanceTracker.h"

namespace engine {
class Transform;
}

namespace beacon {

// Main thread. A tracker whose object went away some other way (a scene unloaded) counts as absent.
class BeaconPerformanceTrackerFactory {
public:
    // A new tracker named "Tracker_<type>_<id>" under `parent` (the active scene's top when null),
    // tracking at once; an existing id logs a warning and returns that tracker unchanged.
    static BeaconPerformanceTracker& CreateTracker(engine::Transform* parent, const std::string& id, TrackingType type,
                                                   SaveDataType saveDataType, float saveInterval);
    static BeaconPerformanceTracker* GetTracker(const std::string& id);
    // Destroys the tracker's object (at the end of the frame) and forgets it; an unknown id warns.
    static void DestroyTracker(const std::string& id);
    // The metrics a tracker of `type` samples: EveryFrame/Periodic ones for Periodic trackers,
    // on-get ones for Manual trackers.
    static MetricList GetMetrics(TrackingType type, SaveDataType saveDataType, float saveInterval);
    // Forgets every tracker without destroying them (a fresh run in tests).
    static void Forget() { trackers.clear(); }

private:
    static inline std::map<std::string, engine::Ref<BeaconPerformanceTracker>> trackers;
};

}  // namespace beacon
