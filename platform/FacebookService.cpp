// FacebookService: initialisation answered at the next frame, one record per call.
#include "platform/FacebookService.h"

#include <utility>

#include "engine/MainThreadQueue.h"

namespace platform {

FacebookService::FacebookService(FacebookSettings settings) : settings_(settings), recorder_("facebook") {}

void FacebookService::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
    recorder_.Record({{"call", "init"}, {"succeeds", !settings_.initializationFails}});
    onHideGame_ = std::move(onHideGame);
    // The service decides now and tells at the next frame; a second Init while the first is
    // pending completes the same way.
    if (!settings_.initializationFails) initialized_ = true;
    if (onInitComplete) engine::MainThreadQueue::Post(std::move(onInitComplete));
}

void FacebookService::ActivateApp() { recorder_.Record({{"call", "activateApp"}}); }

void FacebookService::SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) {
    recorder_.Record({{"call", "setDataProcessingOptions"}, {"options", options}, {"country", country}, {"state", state}});
}

void FacebookService::SetAutoLogAppEventsEnabled(bool enabled) {
    recorder_.Record({{"call", "setAutoLogAppEventsEnabled"}, {"enabled", enabled}});
}

void FacebookService::SetAdvertiserIdCollectionEnabled(bool enabled) {
    recorder_.Record({{"call", "setAdvertiserIDCollectionEnabled"}, {"enabled", enabled}});
}

void FacebookService::SimulateGameShown(bool isGameShown) {
    recorder_.Record({{"call", isGameShown ? "gameShown" : "gameHidden"}});
    if (onHideGame_) engine::MainThreadQueue::Post([callback = onHideGame_, isGameShown] { callback(isGameShown); });
}

}  // namespace platform
