// The player's total play time across runs: minutes-played events at fixed checkpoints, the
// permanent frame-rate tracker sent to Beaconlytics every five minutes, and a new Beaconlytics
// session when the app returns after a long absence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "sdk/PerformanceTrackingClass.h"

namespace engine {
class GameObject;
}

namespace beacon {

// A component under the facade's scene object. Listens to the facade's focus lists (first in the
// became-active list, so the play time is reloaded before Beaconlytics resumes) and to the
// Beaconlytics session restart. Timers run on the frames' real time, so a paused game counts.
// The stored play time is only written once it has been loaded in this run.
class BeaconLifetime : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "BeaconLifetime";
    static constexpr const char* PlayTimeKey = "BeaconTotalPlayTime";
    static constexpr const char* FPSTrackerId = "LifetimeFps";
    static constexpr float FPS_SAMPLE_SECONDS = 10.0f;
    static constexpr float FPS_SEND_SECONDS = 300.0f;
    static constexpr float PLAYTIME_SAVE_SECONDS = 600.0f;
    static inline const std::set<int> LifetimeCheckpoints{1, 3, 5, 10, 15, 20, 30, 60, 120, 240};

    // Seconds played across runs: the loaded value plus the whole UTC seconds since it was loaded
    // (never negative, at most what the preferences can store); before any load, the stored value.
    static int64_t TotalPlaytime();
    // Forgets the loaded play time (a fresh run in tests).
    static void ForgetLoadedPlaytime() { _lastCacheTime.reset(); _totalCachedPlaytime = 0; }

    float SessionTimeoutInSeconds = 1800.0f;
    // What the tracker waits for before it loads; the facade's Initialized unless replaced.
    std::function<bool()> isSdkInitialized;

    bool hasLoaded() const { return _hasLoaded; }
    const std::set<int>& triggeredCheckpoints() const { return _triggeredCheckpoints; }

    void Load();
    // Stores TotalPlaytime; nothing before the play time was loaded in this run.
    void Save();

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnApplicationQuit() override;

    void OnAppEnterBackground();
    void OnAppBecomeActive(bool wasInBackground);
    void OnSessionRestart();

private:
    bool SdkInitialized() const;
    void StartFpsTrackerIfAbsent();
    void RaiseMinutePlayed(int minutes);

    static inline std::optional<engine::DateTime> _lastCacheTime;
    static inline int64_t _totalCachedPlaytime = 0;

    std::set<int> _triggeredCheckpoints;
    float _playtimeSaveElapsed = 0.0f;
    float _fpsSaveElapsed = 0.0f;
    PerformanceTrackingClass ANALYTICS_PerformanceTracking{"BeaconProgression"};
    bool _hasLoaded = false;
    std::optional<int64_t> _lastTimeTheGamePaused;  // monotonic milliseconds, set in the background
};

// Creates the play-time tracker under `parent`.
BeaconLifetime& AddBeaconLifetime(engine::GameObject& parent);

}  // namespace beacon
