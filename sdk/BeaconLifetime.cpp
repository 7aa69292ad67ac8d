// BeaconLifetime: loading and saving the play time, checkpoints, the frame-rate tracker's timers and
// the session time-out.
#include "sdk/BeaconLifetime.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "sdk/Beacon.h"
#include "sdk/BeaconEnvironment.h"

namespace beacon {

namespace {

// The preferences hold 32-bit integers.
constexpr int64_t MAX_STORED_PLAYTIME = std::numeric_limits<int>::max();

// Keeps the total between 0 and 2147483647, so the cast to int in Save cannot overflow and a
// negative stored value counts as 0.
int64_t ClampPlaytime(int64_t seconds) { return std::clamp<int64_t>(seconds, 0, MAX_STORED_PLAYTIME); }

}  // namespace

// Adds the whole seconds since the last Load to the total read then: 600 stored and 90500 ms
// passed give 600 + 90 = 690. Before the first Load it returns the stored value alone.
int64_t BeaconLifetime::TotalPlaytime() {
    if (!_lastCacheTime) return ClampPlaytime(engine::Preferences::GetInt(PlayTimeKey, 0));
    const int64_t sinceLoad = (engine::Clock::UtcNow() - *_lastCacheTime).milliseconds / 1000;
    // A clock set back does not take play time away; one set forward counts, as on a device.
    return ClampPlaytime(_totalCachedPlaytime + std::max<int64_t>(0, sinceLoad));
}

// The start time and the cached total belong together. Renewing only one of them would count a
// stretch of play twice or lose it.
void BeaconLifetime::Load() {
    _lastCacheTime = engine::Clock::UtcNow();
    if (engine::Preferences::HasKey(PlayTimeKey)) {
        _totalCachedPlaytime = ClampPlaytime(engine::Preferences::GetInt(PlayTimeKey, 0));
    } else {
        _totalCachedPlaytime = 0;
        engine::Preferences::SetInt(PlayTimeKey, 0);
        engine::Preferences::Save();
    }
}

// Leaves the cached total and start time alone, so repeated saves do not add up: loaded at 600, it
// writes 630 after 30 seconds and 660 after 60. Before loading it writes nothing, which keeps the
// stored total intact.
void BeaconLifetime::Save() {
    if (!_hasLoaded) return;
    engine::Preferences::SetInt(PlayTimeKey, static_cast<int>(TotalPlaytime()));
    engine::Preferences::Save();
    _playtimeSaveElapsed = 0.0f;
}

void BeaconLifetime::OnCreate() {
    Beacon::ActionsAppBecameActive.SubscribeFirst<&BeaconLifetime::OnAppBecomeActive>(this);
    Beacon::ActionsAppEnteredBackground.Subscribe<&BeaconLifetime::OnAppEnterBackground>(this);
    Beacon::Beaconlytics.ActionOnSessionRestart.Subscribe<&BeaconLifetime::OnSessionRestart>(this);
    Beacon::Beaconlytics.FunctionTotalPlaytime = &BeaconLifetime::TotalPlaytime;
}

void BeaconLifetime::OnDestroy() {
    Beacon::ActionsAppBecameActive.Unsubscribe<&BeaconLifetime::OnAppBecomeActive>(this);
    Beacon::ActionsAppEnteredBackground.Unsubscribe<&BeaconLifetime::OnAppEnterBackground>(this);
    Beacon::Beaconlytics.ActionOnSessionRestart.Unsubscribe<&BeaconLifetime::OnSessionRestart>(this);
}

// The replaceable function, when set, decides alone. Otherwise the facade is only looked up,
// because creating it here would start the pipeline.
bool BeaconLifetime::SdkInitialized() const {
    if (isSdkInitialized) return isSdkInitialized();
    const Beacon* facade = Beacon::InstanceIfCreated();
    return facade && facade->Initialized;
}

// A running tracker keeps its samples, and its send timer is not restarted.
void BeaconLifetime::StartFpsTrackerIfAbsent() {
    if (ANALYTICS_PerformanceTracking.IsTrackerExists(FPSTrackerId)) return;
    ANALYTICS_PerformanceTracking.PerformanceTrackingStart(FPSTrackerId, TrackingType::Fps, SaveDataType::Periodic,
                                                           FPS_SAMPLE_SECONDS);
    _fpsSaveElapsed = 0.0f;
}

void BeaconLifetime::RaiseMinutePlayed(int minutes) {
    // The facade's progression fan-out does nothing on a development host.
    if (BeaconEnvironment::IsDevelopmentHost()) return;
    Beacon::ActionsAnalyticsMinutePlayed.Raise(minutes);
}

// Waits for the SDK, then spends one frame on loading alone. Checkpoints and timers begin with the
// next frame.
void BeaconLifetime::OnUpdate() {
    if (!_hasLoaded) {
        if (!SdkInitialized()) return;
        Load();
        _hasLoaded = true;
        _playtimeSaveElapsed = 0.0f;
        StartFpsTrackerIfAbsent();
        return;
    }

    // Division drops the remainder: 359 seconds are minute 5, and 360 are minute 6. The match is
    // exact, so a checkpoint is raised only if a frame falls within its minute.
    const int minutes = static_cast<int>(TotalPlaytime() / 60);
    if (LifetimeCheckpoints.contains(minutes) && !_triggeredCheckpoints.contains(minutes)) {
        if (Beacon::BeaconConfigObject && Beacon::BeaconConfigObject->beaconlytics_debugMode)
            engine::Log::Info(fmt::format("Total Playtime Reached: {0} minutes", minutes));
        // The same minute is seen on many frames; this entry keeps the checkpoint from being
        // raised on each of them.
        _triggeredCheckpoints.insert(minutes);
        RaiseMinutePlayed(minutes);
        Save();
        StartFpsTrackerIfAbsent();
    }

    // Unscaled time keeps both timers running while the game is paused with a time scale of 0.
    const float frame = engine::Time::unscaledDeltaTime();
    _playtimeSaveElapsed += frame;
    // Save resets its own timer, so a save at a checkpoint also puts off the next periodic one.
    if (_playtimeSaveElapsed >= PLAYTIME_SAVE_SECONDS) Save();
    _fpsSaveElapsed += frame;
    if (_fpsSaveElapsed >= FPS_SEND_SECONDS) {
        (void)ANALYTICS_PerformanceTracking.PerformanceTrackingGetData(FPSTrackerId, true);
        _fpsSaveElapsed = 0.0f;
    }
}

void BeaconLifetime::OnApplicationQuit() { Save(); }

// Takes the monotonic clock, so changing the device's clock while away cannot cause or hide a
// session time-out. The total saved here is the one Load reads on return.
void BeaconLifetime::OnAppEnterBackground() {
    _lastTimeTheGamePaused = engine::Clock::MonotonicMilliseconds();
    Save();
}

void BeaconLifetime::OnAppBecomeActive(bool wasInBackground) {
    if (!wasInBackground) return;
    // Reloading restarts the count from the stored value: the time away is not play time.
    if (_hasLoaded) Load();
    if (!_lastTimeTheGamePaused) return;
    const double awaySeconds = static_cast<double>(engine::Clock::MonotonicMilliseconds() - *_lastTimeTheGamePaused) / 1000.0;
    // Cleared so that one stay in the background is measured only once.
    _lastTimeTheGamePaused.reset();
    // The time away must exceed the limit; a stay of exactly that length keeps the session.
    if (awaySeconds > SessionTimeoutInSeconds && Beacon::Beaconlytics.ActionSessionTimeout)
        Beacon::Beaconlytics.ActionSessionTimeout();
}

// Drops the samples gathered so far, so they do not count towards the new session, and restarts
// the send interval.
void BeaconLifetime::OnSessionRestart() {
    if (ANALYTICS_PerformanceTracking.IsTrackerExists(FPSTrackerId)) {
        ANALYTICS_PerformanceTracking.ClearWithoutSaving(FPSTrackerId);
        _fpsSaveElapsed = 0.0f;
    } else {
        StartFpsTrackerIfAbsent();
    }
}

BeaconLifetime& AddBeaconLifetime(engine::GameObject& parent) {
    engine::GameObject& object = engine::CreateGameObject(BeaconLifetime::OBJECT_NAME, &parent.transform());
    return object.AddComponent<BeaconLifetime>();
}

}  // namespace beacon
