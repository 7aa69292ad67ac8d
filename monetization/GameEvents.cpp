// Analytics events, logged until the analytics fan-out receives them.
#include "monetization/GameEvents.h"

#include <string>

#include "engine/Log.h"

namespace game {

void GameEvents::LogPlayerDeath() { engine::Log::Info("GameEvents | PlayerDeath"); }

void GameEvents::LogPlayerRevive(std::string_view method) {
    engine::Log::Info("GameEvents | PlayerRevive " + std::string(method));
}

void GameEvents::LogGridUnlocked(std::string_view method) {
    engine::Log::Info("GameEvents | GridUnlocked " + std::string(method));
}

void GameEvents::LogTutorialStart() { engine::Log::Info("GameEvents | TutorialStart gameplay"); }

void GameEvents::LogTutorialFinish() { engine::Log::Info("GameEvents | TutorialComplete gameplay"); }

}  // namespace game
