// Frame-rate and screen settings of a battle, the hidden banner, and the level-started flag.
#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

namespace game {

class GameManager : public MonoSingleton<GameManager> {
public:
    bool isLevelActive = false;
    bool isLevelSuccessful = false;

    // No listeners in the game today; kept for the level flow's consumers.
    engine::Event<> LevelStartedEvent;
    engine::Event<> LevelSuccessEvent;
    engine::Event<> LevelFailedEvent;
    engine::Event<bool> LevelEndedEvent;

    void OnCreate() override;
    void OnStart() override;

    void StartGame();
    void EndGame(bool success);
    // Hides the advertisement banner.
    void SetBaner();
};

}  // namespace game
