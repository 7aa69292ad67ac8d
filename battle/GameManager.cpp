// Level flag and display settings.
#include "battle/GameManager.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "foundation/RoutineHost.h"
#include "monetization/AdsManager.h"

namespace game {

// Applies the display settings and tracks whether a level is running. StartGame and EndGame have
// to alternate: a call out of turn logs a warning and changes nothing.
void GameManager::OnCreate() {
    MonoSingleton::OnCreate();
    if (!IsStray()) RoutineHost::Register(*this);  // hosts foundation fades for this scene
    engine::Screen::SetTargetFrameRate(60);
    engine::Screen::SetVSync(false);
    engine::Screen::SetNeverSleep(true);
}

void GameManager::OnStart() { SetBaner(); }

void GameManager::StartGame() {
    if (isLevelActive) {
        engine::Log::Warning("Can't start game: Level is already started!");
        return;
    }
    isLevelActive = true;
    LevelStartedEvent.Raise();
}

void GameManager::EndGame(bool success) {
    if (!isLevelActive) {
        engine::Log::Warning("Can't end game: Level is not active!");
        return;
    }
    // Both flags are final before the events go out, so listeners read the finished state. The
    // general LevelEndedEvent comes first, then the one for the outcome.
    isLevelActive = false;
    isLevelSuccessful = success;
    LevelEndedEvent.Raise(success);
    if (success) LevelSuccessEvent.Raise();
    else LevelFailedEvent.Raise();
}

void GameManager::SetBaner() {
    AdsManager::SetBanner(false);
}

}  // namespace game
