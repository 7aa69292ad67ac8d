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

void GameEvents::LogShopItemClaim(std::string_view itemType, std::string_view method) {
    engine::Log::Info("GameEvents | ShopItemClaim " + std::string(itemType) + " " + std::string(method));
}

void GameEvents::LogDailyClaimed(int dayIndex) {
    engine::Log::Info("GameEvents | DailyClaimed " + std::to_string(dayIndex));
}
void GameEvents::LogTutorialStart() { engine::Log::Info("GameEvents | TutorialStart gameplay"); }

void GameEvents::LogTutorialFinish() { engine::Log::Info("GameEvents | TutorialComplete gameplay"); }

}  // namespace game
