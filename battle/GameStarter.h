// Starts the level automatically, or on the first press on its full-screen surface.
#pragma once

#include "engine/Component.h"

namespace game {

class GameStarter : public engine::Behaviour {
public:
    bool autoStart = false;  // content
    bool readyToReceiveScreenTap = false;

    void OnStart() override;
    // A pointer press on the surface: the first one starts the level, later ones are ignored.
    void HandlePress();

private:
    engine::Routine StartAfterTwoFrames();
};

}  // namespace game
