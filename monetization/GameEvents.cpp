// Analytics events into the SDK facade.
#include "monetization/GameEvents.h"

#include <limits>
#include <string>

#include <fmt/format.h>

#include "battle/LevelStatusManager.h"
#include "battle/PlayerCastle.h"
#include "engine/Log.h"
#include "foundation/GameVersionHandler.h"
#include "foundation/SDKInitializer.h"
#include "sdk/Beacon.h"
#include "sdk/ProgressionEventsClass.h"

namespace game {

namespace {

// Turns game moments into analytics calls on the SDK facade and log lines. The static Log
// operations build an event key or look up the current level, then send through CustomEvent or
// Progression. Level starts and completions arrive through PlayerCastle events subscribed in
// OnStart, while the launch event waits in a routine until the SDKs are initialized. NaN marks an
// event without a number, which leaves 0 free as a real value, such as the first daily reward.
constexpr float NO_VALUE = std::numeric_limits<float>::quiet_NaN();

// Without a GameEvents instance the event is dropped here, after the calling operation has already
// written its log line.
void CustomEvent(const std::string& key, float value) {
    if (!GameEvents::Instance()) return;
    beacon::Beacon::Instance().ANALYTICS_CustomEvent(key, value);
}

// The current level's number, for the level events; none without a GameEvents or a
// LevelStatusManager.
std::optional<int> LevelForEvent() {
    if (!GameEvents::Instance()) return std::nullopt;
    const LevelStatusManager* status = LevelStatusManager::Instance();
    if (!status) return std::nullopt;
    return status->GetCurrentLevelNo();
}

// Does not check for a GameEvents itself, so callers test Instance() or get a level from
// LevelForEvent first.
beacon::ProgressionEventsClass& Progression() { return beacon::Beacon::Instance().ANALYTICS_ProgressionEvents(); }

}  // namespace

void GameEvents::OnCreate() {
    MonoSingleton::OnCreate();
    // A stray duplicate leaves before it is marked to survive scene loads, so only the held
    // instance is kept by this call.
    if (IsStray()) return;
    engine::DontDestroyOnLoad(gameObject());
}

void GameEvents::OnStart() {
    // A subscribed stray would report each level start and completion a second time.
    if (IsStray()) return;
    SDKInitializer::InitLaunchedEvent.Subscribe<&GameEvents::OnInitLaunched>(this);
    PlayerCastle::LevelStartReportEvent.Subscribe<&GameEvents::OnLevelStartReport>(this);
    PlayerCastle::LevelCompleteReportEvent.Subscribe<&GameEvents::OnLevelCompleteReport>(this);
}

void GameEvents::OnInitLaunched() {
    if (launchEventStarted_) return;  // once per run
    // Set before the routine starts, so a repeated event during the routine's wait cannot start a
    // second one.
    launchEventStarted_ = true;
    StartRoutine(LaunchEventRoutine());
}

engine::Routine GameEvents::LaunchEventRoutine() {
    co_await engine::NextFrame{};
    // The event that leads here only says that initialization was launched, so the routine holds
    // the report until the SDKs are ready.
    co_await engine::WaitUntil([] { return SDKInitializer::SDKsInitialized(); });
    beacon::Parameters parameters = beacon::Parameters::object();
    // Sent as the text "True" or "False", not as a JSON boolean.
    parameters["FirstLaunch"] = GameVersionHandler::GetVersionInfo().firstInstall ? "True" : "False";
    engine::Log::Info("GameEvents | " + std::string(LAUNCH_EVENT) + " " + parameters.dump());
    beacon::Beacon::Instance().ANALYTICS_CustomEvent(LAUNCH_EVENT, parameters);
}

// The level is looked up first, so without one nothing is logged or sent.
void GameEvents::LogLevelStarted() {
    const std::optional<int> level = LevelForEvent();
    if (!level) return;
    engine::Log::Info(fmt::format("GameEvents | LevelStarted {}", *level));
    Progression().LevelStart(*level);
}

void GameEvents::LogLevelCompleted() {
    const std::optional<int> level = LevelForEvent();
    if (!level) return;
    engine::Log::Info(fmt::format("GameEvents | LevelCompleted {}", *level));
    Progression().LevelComplete(*level);
}

// Unlike the level start and completion, the death is logged even when no level is available; only
// the send is skipped.
void GameEvents::LogPlayerDeath() {
    engine::Log::Info("GameEvents | PlayerDeath");
    if (const std::optional<int> level = LevelForEvent()) Progression().LevelFail(*level);
}

// The method becomes the last part of the key: "Rewarded" gives "Ads:Gameplay:Revive:Rewarded".
void GameEvents::LogPlayerRevive(std::string_view method) {
    engine::Log::Info("GameEvents | PlayerRevive " + std::string(method));
    CustomEvent("Ads:Gameplay:Revive:" + std::string(method), NO_VALUE);
}

void GameEvents::LogGridUnlocked(std::string_view method) {
    engine::Log::Info("GameEvents | GridUnlocked " + std::string(method));
    CustomEvent("Ads:Gameplay:GridUnlock:" + std::string(method), NO_VALUE);
}

// Item type and method both go into the key, so "Gem" with "Purchased" is sent as
// "Ads:Shop:Gem:Purchased".
void GameEvents::LogShopItemClaim(std::string_view itemType, std::string_view method) {
    engine::Log::Info("GameEvents | ShopItemClaim " + std::string(itemType) + " " + std::string(method));
    CustomEvent("Ads:Shop:" + std::string(itemType) + ":" + std::string(method), NO_VALUE);
}

void GameEvents::LogDailyClaimed(int dayIndex) {
    engine::Log::Info("GameEvents | DailyClaimed " + std::to_string(dayIndex));
    // The day travels as the event's value, not in its key: index 2 is sent as 2.0 under the same
    // key as the other days.
    CustomEvent("daily_claimed", static_cast<float>(dayIndex));
}

void GameEvents::LogTutorialStart() {
    engine::Log::Info("GameEvents | TutorialStart gameplay");
    // Needs only the instance and no level, so it is sent even without a LevelStatusManager.
    if (Instance()) Progression().TutorialStart(TUTORIAL_NAME);
}

void GameEvents::LogTutorialFinish() {
    engine::Log::Info("GameEvents | TutorialComplete gameplay");
    if (Instance()) Progression().TutorialComplete(TUTORIAL_NAME);
}

}  // namespace game
