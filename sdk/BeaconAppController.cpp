// App lifecycle hooks.
#include "sdk/BeaconAppController.h"

#include <memory>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/AppLifecycleTracker.h"
#include "sdk/Beacon.h"

namespace beacon {

namespace {

// Runs `action` on the main thread: at once when already there, else at the next frame.
void OnMainThread(const std::function<void()>& action) {
    if (engine::Log::IsMainThread()) {
        if (action) action();
        return;
    }
    engine::MainThreadQueue::Post([action] {
        if (action) action();
    });
}

class LifecycleCallback : public platform::AppLifecycleTracker::AppLifecycleCallback {
public:
    // The static actions are read when the job runs, so a controller gone meanwhile is not called.
    void onAppBackgrounded() override {
        OnMainThread([] {
            if (BeaconAppController::_onBackground) BeaconAppController::_onBackground();
        });
    }
    void onAppForegrounded() override {
        OnMainThread([] {
            if (BeaconAppController::_onForeground) BeaconAppController::_onForeground();
        });
    }
};

}  // namespace

void BeaconAppController::OnStart() {
    engine::Ref<BeaconAppController> self(this);
    _onBackground = [self] {
        if (self) self->OnBackground();
    };
    _onForeground = [self] {
        if (self) self->OnForeground();
    };
    if (!platform::AppLifecycleTracker::initialize(std::make_shared<LifecycleCallback>()))
        engine::Log::Error("BeaconAppController : the lifecycle plug-in could not be initialised");
}

void BeaconAppController::OnDestroy() {
    _onBackground = {};
    _onForeground = {};
}

void BeaconAppController::OnApplicationPause(bool paused) { platform::AppLifecycleTracker::OnApplicationPause(paused); }

void BeaconAppController::OnBackground() {
    engine::Log::Info("BeaconAppController : the app went to the background");
    Beacon::ActionsAppEnteredBackground.Raise();
}

void BeaconAppController::OnForeground() {
    engine::Log::Info("BeaconAppController : the app returned to the foreground");
    Beacon::ActionsAppBecameActive.Raise(true);
}

}  // namespace beacon
