// Level start on tap or automatically.
#include "battle/GameStarter.h"

#include "battle/GameManager.h"

namespace game {

// Reaches GameManager::StartGame() by one of two routes, a routine that waits two frames or the
// first press; the ready flag keeps presses from starting an automatic level again.
void GameStarter::OnStart() {
    if (autoStart) {
        readyToReceiveScreenTap = false;
        StartRoutine(StartAfterTwoFrames());
    } else {
        readyToReceiveScreenTap = true;
    }
}

engine::Routine GameStarter::StartAfterTwoFrames() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    if (GameManager* gm = GameManager::Instance()) gm->StartGame();
}

void GameStarter::HandlePress() {
    if (!readyToReceiveScreenTap) return;
    // Cleared before StartGame(), so even a press arriving during that call is ignored.
    readyToReceiveScreenTap = false;
    if (GameManager* gm = GameManager::Instance()) gm->StartGame();
}

void GameStarter::OnPointerDown(const engine::PointerEventData&) { HandlePress(); }

}  // namespace game
