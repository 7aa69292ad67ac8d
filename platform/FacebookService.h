// A local stand-in for the Facebook service (the social adapter only initialises it and sets its
// privacy switches), recording every call it receives (AnalyticsRecorder, file "facebook.jsonl").
//
// Implements: the initialised query, initialisation with a completion callback and a callback for
// when the service hides or shows the game (both delivered on the main thread at the next frame,
// as the real service does), a scripted initialisation failure, app activation, the data-processing
// options and the automatic app-event and advertiser-id switches, and a test hook that hides or
// shows the game. Deliberately not: log-in, sharing, app events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/AnalyticsRecorder.h"

namespace platform {

struct FacebookSettings {
    bool initializationFails = false;  // the completion callback comes, but the service stays uninitialised
};

// Main thread. Callbacks are posted to engine::MainThreadQueue, so they never run inside a call.
class FacebookService {
public:
    using InitCompleteCallback = std::function<void()>;
    // true when the game is shown again, false when the service hides it.
    using HideGameCallback = std::function<void(bool isGameShown)>;

    explicit FacebookService(FacebookSettings settings = {});

    const FacebookSettings& settings() const { return settings_; }
    void SetSettings(const FacebookSettings& settings) { settings_ = settings; }

    bool IsInitialized() const { return initialized_; }
    void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame);
    void ActivateApp();
    void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state);
    void SetAutoLogAppEventsEnabled(bool enabled);
    void SetAdvertiserIdCollectionEnabled(bool enabled);

    // Test hook: the service covers the game with its own interface (false) or gives it back
    // (true); the hide callback hears of it at the next frame.
    void SimulateGameShown(bool isGameShown);

    AnalyticsRecorder& recorder() { return recorder_; }

private:
    FacebookSettings settings_;
    bool initialized_ = false;
    HideGameCallback onHideGame_;
    AnalyticsRecorder recorder_;
};

}  // namespace platform
